/*
 * Reaches the converter library by name at run time, so a missing library shows up as a negative
 * return code at the call instead of stopping the program from starting. Each override asks bind()
 * for its function pointer, which loads the library if need be and looks the name up, then calls
 * it or answers with failure(). One mutex guards the handle, the slots and the last error. It is
 * released before the library function itself runs, so a long call does not hold up other threads
 * here.
 */
#include "ConverterLibrary.h"

#include "files/ShippedFiles.h"
#include "trace/Trace.h"

#include "convert/Sonmere.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <mutex>

namespace {

class SonmereBinding : public ConverterLibrary {
public:
    int32_t CreateConvertor() override
    {
        // The slot, the name and the function type must belong together: bind() casts whatever the
        // slot holds to Fn without a check.
        auto *f = bind<SonmereCreateConvertorFn>(m_create, "CreateConvertor");
        return f ? f() : failure();
    }
    int32_t ConvertFile(int32_t handle, const QString &inputPath, const QString &outputPath, int32_t reserved,
                        int32_t sampleRate, int32_t bitsPerSample, int32_t channels) override
    {
        auto *f = bind<SonmereConvertFileFn>(m_convert, "ConvertFile");
        if (!f)
            return failure();
        // The byte arrays are named so that the pointers handed to the library stay valid until
        // its function returns.
        const QByteArray in = inputPath.toUtf8();
        const QByteArray out = outputPath.toUtf8();
        return f(handle, in.constData(), out.constData(), reserved, sampleRate, bitsPerSample, channels);
    }
    int32_t GetState(int32_t handle, int32_t &state) override
    {
        auto *f = bind<SonmereGetStateFn>(m_state, "GetState");
        return f ? f(handle, &state) : failure();
    }
    int32_t GetProgress(int32_t handle, double &percent) override
    {
        auto *f = bind<SonmereGetProgressFn>(m_progress, "GetProgress");
        return f ? f(handle, &percent) : failure();
    }
    int32_t CloseConvertor(int32_t handle) override
    {
        auto *f = bind<SonmereCloseConvertorFn>(m_close, "CloseConvertor");
        return f ? f(handle) : failure();
    }
    int32_t GetAudioLength(const QString &path, float &seconds) override
    {
        auto *f = bind<SonmereGetAudioLengthFn>(m_length, "GetAudioLength");
        if (!f)
            return failure();
        const QByteArray name = path.toUtf8();
        return f(name.constData(), &seconds);
    }

    QString lastError() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }

private:
    // Loads the library once; false (with the reason kept) when it cannot.
    bool load()
    {
        // Runs with m_mutex held by bind(). The mutex is not recursive, so nothing in here may
        // lock it again, lastError() and failure() included.
        if (m_handle)
            return true;
        QStringList tried;
        // Without an application object the shipped folder is skipped and the plain name goes
        // straight to the system search.
        if (QCoreApplication::instance()) {
            const QString shipped = QDir(ql::ShippedLibrariesFolder()).filePath(SONMERE_LIBRARY_NAME);
            m_handle = dlopen(QFile::encodeName(shipped).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!m_handle)
                tried << QString::fromLocal8Bit(dlerror());
        }
        if (!m_handle) {
            m_handle = dlopen(SONMERE_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
            if (!m_handle)
                tried << QString::fromLocal8Bit(dlerror());
        }
        if (!m_handle) {
            m_error = QStringLiteral("The converter library " SONMERE_LIBRARY_NAME " could not be loaded: ")
                      + tried.join(QStringLiteral("; "));
            // The handle stays null, so the next call of a function tries both places again.
            m_failure = kLibraryNotFound;
            qlGeneral::WriteTrace(m_error);
        }
        return m_handle != nullptr;
    }

    template <typename Fn>
    Fn bind(void *&slot, const char *name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (slot)
            return reinterpret_cast<Fn>(slot);
        if (!load())
            return nullptr;
        dlerror();
        // A name that is not found leaves its slot null and is searched for again at the next
        // call; a filled slot is returned above without a search.
        slot = dlsym(m_handle, name);
        if (!slot) {
            m_error = QStringLiteral("The converter library has no function ") + QLatin1String(name);
            m_failure = kFunctionNotFound;
            qlGeneral::WriteTrace(m_error);
            return nullptr;
        }
        return reinterpret_cast<Fn>(slot);
    }

    int32_t failure() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

    mutable std::mutex m_mutex;
    void *m_handle = nullptr;
    void *m_create = nullptr;
    void *m_convert = nullptr;
    void *m_state = nullptr;
    void *m_progress = nullptr;
    void *m_close = nullptr;
    void *m_length = nullptr;
    // Keeps its text after a later success, as nothing clears it.
    QString m_error;
    int32_t m_failure = kLibraryNotFound;
};

SonmereBinding &binding()
{
    // Never unloaded: a convertor's worker may outlive every caller.
    static SonmereBinding *instance = new SonmereBinding;
    return *instance;
}

} // namespace

ConverterLibrary &sonmereLibrary()
{
    return binding();
}

QString LastBindingError()
{
    return binding().lastError();
}
