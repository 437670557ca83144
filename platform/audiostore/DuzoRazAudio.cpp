/*
 * Runs an audio store: a folder of cart files plus a catalogue database whose rows describe them.
 * Open builds the catalogue, claims and settings on one shared connection, and Close takes them
 * down again. A row records the identity of its audio file, so a load or save that meets a
 * different file first rebuilds the row from that file. Imports, moves, copies and deletions
 * change files by renaming, so that a refused catalogue write can be answered by renaming back.
 * Failures leave a number and a sentence in shared members, and finished changes go to the
 * callbacks registered under the folder's path.
 */
#include "audiostore/DuzoRazAudio.h"

#include "audiostore/AudioFileCopier.h"
#include "audiostore/CallbackRegistry.h"
#include "audiostore/CartClaims.h"
#include "audiostore/CartFileDetails.h"
#include "audiostore/CartFileIdentity.h"
#include "audiostore/CartImporter.h"
#include "audiostore/CartNumber.h"
#include "audiostore/Catalogue.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/StoreDefaults.h"
#include "audiostore/StoreLayout.h"
#include "audiostore/StoreSchema.h"
#include "audiostore/StoreTemporaries.h"
#include "audiostore/TransportFile.h"

#include "audiofile/AudioFormat.h"
#include "database/Connection.h"
#include "database/Transaction.h"
#include "services/Clock.h"
#include "config/FileModes.h"
#include "zip/ZipWriter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace audiostore {

namespace {

constexpr char kOptions[] = "Options";
constexpr char kMaxCartNumber[] = "MaxCartNumber";
// Whole cart numbers are counted in 64-bit integers: at most this many digits.
constexpr int kMaxCartDigits = 9;

// Text that is no number, or one too large for 64 bits, gives 0. Callers rely on that: 0 lies
// below the lowest cart, so their test for at least 1 refuses it.
qint64 cartValue(const QString &cart)
{
    return cart.trimmed().toLongLong();
}

// Plain ASCII on purpose: QChar's own letter test would also accept accented and non-Latin
// letters. Lower-case letters fail here, so the text is tested in the form NormaliseCart gives it.
bool isCartCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('-') || c == QLatin1Char('_');
}

// A file put aside while an operation that may still fail runs, and where it was.
struct MovedFile {
    // The pair is also used for renames that are meant to last: MoveHDItem puts the old name here
    // and the new one in aside, so restore can take back a move that stopped half-way.
    QString original;
    QString aside;
};

// Goes through the list backwards, so the last rename is undone first. An empty list is fine and
// does nothing.
void restore(const QList<MovedFile> &moved)
{
    for (auto it = moved.crbegin(); it != moved.crend(); ++it)
        RenameOver(it->aside, it->original);
}

} // namespace

// A new object has a copier but no catalogue, so methods that begin with ready() answer srNotOpen
// until Open has succeeded.
DuzoRazAudio::DuzoRazAudio()
    : m_copier(std::make_shared<AudioFileCopier>())
{
}

DuzoRazAudio::~DuzoRazAudio()
{
    Close();
}

// Returns false so that a bool method can end with "return fail(...)". Methods that return a
// pointer, a string or a number call it for its effect and then return their own empty value or
// error number.
bool DuzoRazAudio::fail(int32_t number, const QString &text)
{
    m_lastErrorNumber = number;
    m_lastError = text;
    return false;
}

// The raw database message goes to the trace, while the caller's sentence gets a readable ending.
// For a classified failure that ending is the catalogue's own sentence; for None or Other it is
// the general one. The number is srDatabase either way.
bool DuzoRazAudio::failCatalogue(const QString &text)
{
    trace(text + QStringLiteral(" - the store database said: ") + (m_catalogue ? m_catalogue->lastError() : QString()));
    // A lost connection, a busy or a full database already have the
    // program's sentence, which tells the person what to do.
    if (m_catalogue && m_catalogue->lastFailure() != database::FailureKind::None &&
        m_catalogue->lastFailure() != database::FailureKind::Other)
        return fail(srDatabase, text + QStringLiteral(": ") + m_catalogue->lastError());
    return fail(srDatabase, text + QStringLiteral(": the audio store's database did not answer as it should"));
}

void DuzoRazAudio::trace(const QString &line) const
{
    if (m_trace)
        m_trace(QStringLiteral("Audio store: ") + line);
}

// Depends on the folder and not on an open catalogue. It gives an empty string before the first
// successful Open, but still works after Close, which keeps m_folder.
QString DuzoRazAudio::MakeTemporaryFile(const QString &kind, const QString &suffix) const
{
    return m_folder.isEmpty() ? QString() : MakeStoreTemporary(m_folder, kind, suffix);
}

// Asks whether a catalogue was set up, not whether the connection still lives. A connection lost
// since then shows up as a failing catalogue call and is reported through failCatalogue. IsOpen is
// the stricter question.
bool DuzoRazAudio::ready()
{
    if (m_catalogue)
        return true;
    return fail(srNotOpen, QStringLiteral("The audio store is not open"));
}

bool DuzoRazAudio::IsOpen() const
{
    return m_catalogue != nullptr && m_connection && m_connection->isOpen();
}

// The caller shares the connection object with the store. Close closes that same object, so a
// pointer kept beyond Close refers to a closed connection.
std::shared_ptr<database::Connection> DuzoRazAudio::CatalogueConnection() const
{
    return IsOpen() ? m_connection : nullptr;
}

// The canonical folder path is the key in CallbackRegistry. Two objects that opened one folder
// through different spellings or symbolic links therefore share their callbacks.
QString DuzoRazAudio::storeKey() const
{
    return m_folder;
}

// A null copier puts the standard one back, so m_copier can be used without a null test in the
// import and export methods.
void DuzoRazAudio::setFileCopier(std::shared_ptr<CartFileCopier> copier)
{
    m_copier = copier ? std::move(copier) : std::make_shared<AudioFileCopier>();
}

// --- Opening -------------------------------------------------------------------

bool DuzoRazAudio::Open(const QString &folder, const database::DatabaseAddress &catalogue)
{
    // The old store goes first, so an Open that fails leaves the object closed rather than still
    // on the previous store. m_folder keeps the old path until the new store is ready, because the
    // callbacks are still registered under it.
    Close();
    const QFileInfo where(folder);
    if (folder.trimmed().isEmpty())
        return fail(srFile, QStringLiteral("No audio store folder was given"));
    if (where.exists() && !where.isDir())
        return fail(srFile, QStringLiteral("The audio store folder '%1' is a file").arg(folder));
    if (!config::MakeFolder(folder))
        return fail(srFile, QStringLiteral("The audio store folder '%1' could not be made").arg(folder));
    // Taken after MakeFolder, since Qt gives an empty canonical path for a folder that does not
    // exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();

    QString error;
    std::shared_ptr<database::Connection> connection;
    // Without a catalogue name the store keeps its own database inside its folder and makes it on
    // first use. A named catalogue on a server must already exist, while a named one that is no
    // server's may be created.
    if (catalogue.name.trimmed().isEmpty()) {
        const database::DatabaseAddress own{canonical, QString(), QString::fromLatin1(kCatalogueName)};
        connection = database::Connection::open(own, database::OpenMode::CreateIfMissing, &error);
    } else {
        connection = database::Connection::open(
            catalogue, catalogue.isServer() ? database::OpenMode::ExistingOnly : database::OpenMode::CreateIfMissing,
            &error);
    }
    if (!connection) {
        trace(QStringLiteral("The store database could not be opened: ") + error);
        return fail(srDatabase, QStringLiteral("The audio store's database could not be opened"));
    }
    // A lost connection's sentences and re-opens name the catalogue.
    connection->setSubject(QStringLiteral("audio store's catalogue"));
    // Has to succeed before m_catalogue is set: from then on ready() answers true and the other
    // methods use the tables.
    if (!schema::PrepareStoreDatabase(*connection, &error)) {
        trace(error);
        return fail(srDatabase, QStringLiteral("The audio store's database could not be made ready"));
    }

    // Needs both paths, so it comes before m_folder is overwritten.
    moveRegistrations(m_folder, canonical);
    m_folder = canonical;
    m_connection = std::move(connection);
    m_catalogue = std::make_unique<Catalogue>(m_connection);
    // This object's claims: one owner per opening, of this process on this
    // workstation.
    const QString workstation = ThisWorkstation();
    const qint64 process = QCoreApplication::applicationPid();
    // The process number alone would not tell two stores opened by one program apart, so 64 random
    // bits are added, written as 16 hexadecimal digits with leading zeros. An owner looks like
    // "desk1~4711~00c3a90f12b4de77".
    const QString owner = QStringLiteral("%1~%2~%3")
                              .arg(workstation)
                              .arg(process)
                              .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    m_claims = std::make_unique<CartClaims>(m_connection, Claimant{owner, workstation, process});
    // The catalogue receives a bare pointer while m_claims keeps the ownership. Close therefore
    // clears the pointer before it destroys the claims.
    m_catalogue->setClaims(m_claims.get());
    // Clearing up is no condition for opening. A failure here is traced and the store opens all
    // the same.
    if (!m_claims->purgeLapsed())
        trace(QStringLiteral("Lapsed claims could not be removed: ") + m_claims->lastError());
    if (const int removed = RemoveLeftTemporaries(m_folder); removed > 0)
        trace(QStringLiteral("%1 temporary files left by earlier imports were removed from '%2'").arg(removed).arg(m_folder));
    m_settings = std::make_shared<audiostore::DarirarerSettings>(m_connection);
    m_audioSettings = std::make_shared<audiostore::AudioSettings>(m_connection, QString());
    const SettingsTable values(m_connection, QString::fromLatin1(kStoreSection));
    m_options = values.integer(QString::fromLatin1(kOptions), 0);
    const QString fallback = QString::number(kDefaultMaxCart);
    const QString stored = values.text(QString::fromLatin1(kMaxCartNumber), fallback).trimmed();
    // The stored text is used only if it is a whole number of at most 9 digits and at least 1; "0"
    // or a text of 11 digits gives the default. The check matters beyond the range, because the
    // length of this text is the width to which cart numbers are normalised.
    m_maxCart = CartNumberIsWhole(stored) && stored.size() <= kMaxCartDigits && cartValue(stored) >= 1 ? stored : fallback;
    m_lastError.clear();
    m_lastErrorNumber = srOK;
    return true;
}

// The order matters: the claims are let go while the connection is still open, the catalogue
// forgets them before they are destroyed, and the connection is closed last. Each step tests what
// it needs, so a second call, or one on a store that was not opened, does nothing.
void DuzoRazAudio::Close()
{
    if (m_claims && m_connection && m_connection->isOpen() && !m_claims->releaseAll())
        trace(QStringLiteral("The claims of this workstation could not be let go: ") + m_claims->lastError());
    if (m_catalogue)
        m_catalogue->setClaims(nullptr);
    m_claims.reset();
    m_catalogue.reset();
    m_settings.reset();
    m_audioSettings.reset();
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    // The folder stays: callbacks registered on it can still be unregistered.
}

// --- Settings -------------------------------------------------------------------

std::shared_ptr<audiostore::AudioSettings> DuzoRazAudio::AudioSettings(const QString &profile)
{
    if (!ready())
        return nullptr;
    // The object is also kept as the store's current audio settings. completeItem takes the format
    // and file type of an empty cart from it, so asking for another profile changes the defaults
    // that empty carts get from then on.
    m_audioSettings = std::make_shared<audiostore::AudioSettings>(m_connection, profile);
    return m_audioSettings;
}

// The value in memory changes only after the database has taken the new one, so Options() and the
// stored setting agree after a failed write too.
bool DuzoRazAudio::setOptions(int32_t options)
{
    if (!ready())
        return false;
    SettingsTable values(m_connection, QString::fromLatin1(kStoreSection));
    if (!values.setValue(QString::fromLatin1(kOptions), options)) {
        trace(QStringLiteral("The store's options could not be written: ") + values.lastError());
        return fail(srDatabase, QStringLiteral("The store's options could not be written"));
    }
    m_options = options;
    return true;
}

// The argument is ignored: one highest cart holds for the whole store. The default answers until
// the first Open has read a setting.
QString DuzoRazAudio::GetMaxCartNumber(const QString &) const
{
    return m_maxCart.isEmpty() ? QString::number(kDefaultMaxCart) : m_maxCart;
}

QString DuzoRazAudio::GetMinCartNumber() const
{
    return NormaliseCart(QStringLiteral("1"));
}

// The width is the number of characters of the highest cart: with 9999 it is 4, with 99999 it is
// 5. Changing the highest cart can thus change how whole cart numbers are spelled, which
// setMaxCartNumber guards against.
int DuzoRazAudio::CartWidth() const
{
    return int(GetMaxCartNumber().size());
}

// Checks the text, then the carts already stored, then writes the setting, and only then takes the
// new value into use. A refusal at any of these points leaves the old highest cart in force.
bool DuzoRazAudio::setMaxCartNumber(const QString &cart)
{
    if (!ready())
        return false;
    const QString text = cart.trimmed();
    // Normalising with width 0 leaves the number without padding, so leading zeros do not count
    // towards the 9 digits. A number too long for 64 bits reads as 0 and falls to the test for
    // less than 1.
    if (!CartNumberIsWhole(text) || cartValue(text) < 1 || NormaliseCartNumber(text, 0).size() > kMaxCartDigits)
        return fail(srInvalidCart, QStringLiteral("The highest cart is a whole number from 1 to %1 digits")
                                       .arg(kMaxCartDigits));
    const QString highest = NormaliseCartNumber(text, 0);
    // No cart of the catalogue may fall outside the new range (nor change
    // its spelling with the width).
    QStringList used;
    if (!m_catalogue->cartsBetween(QStringLiteral("0"), QStringLiteral("9999999999"), &used))
        return failCatalogue(QStringLiteral("The carts of the store could not be read"));
    // The length is compared as well as the value. If "0012" is stored, a highest cart of 999 is
    // refused although 12 lies below it, because whole numbers would then be 3 characters wide and
    // the stored spelling would no longer be found. 9500 passes. Carts that are not whole numbers
    // are left out of the check.
    for (const QString &stored : std::as_const(used)) {
        if (CartNumberIsWhole(stored) &&
            (CompareCartNumbers(stored, highest) > 0 || stored.size() != highest.size()))
            return fail(srCartInUse, QStringLiteral("Cart %1 lies outside the carts 1 to %2").arg(stored, highest));
    }
    SettingsTable values(m_connection, QString::fromLatin1(kStoreSection));
    if (!values.setValue(QString::fromLatin1(kMaxCartNumber), highest)) {
        trace(QStringLiteral("The highest cart could not be written: ") + values.lastError());
        return fail(srDatabase, QStringLiteral("The highest cart could not be written"));
    }
    m_maxCart = highest;
    return true;
}

// --- Cart numbers ------------------------------------------------------------------

QString DuzoRazAudio::NormaliseCart(const QString &cart) const
{
    // Catalogue rows and file names use this spelling, so a cart given by a caller has to pass
    // through here before it is compared, looked up or made into a path.
    return NormaliseCartNumber(cart, CartWidth());
}

// Whole numbers are judged by value: with a highest cart of 9999, "0" and "10000" are refused.
// Other texts need the store option to allow them and must fit the catalogue column.
bool DuzoRazAudio::IsValidCartNumber(const QString &cart) const
{
    const QString normal = NormaliseCart(cart);
    if (normal.isEmpty())
        return false;
    if (CartNumberIsWhole(normal))
        return cartValue(normal) >= 1 && CompareCartNumbers(normal, GetMaxCartNumber()) <= 0;
    if (Options() & soWholeNumbersOnly)
        return false;
    // The first character must be a letter or digit, so a name such as "-A1" is refused while
    // "A-1" may pass. The loop below then narrows letters and digits to the ASCII ones.
    if (normal.size() > schema::kCartSize || !normal.at(0).isLetterOrNumber())
        return false;
    for (const QChar c : normal) {
        if (!isCartCharacter(c))
            return false;
    }
    return true;
}

// The second argument has no influence. Blank text starts the search at cart 1, and the cart found
// is claimed for this store as in the overload with two bounds.
QString DuzoRazAudio::GetNextEmptyCart(const QString &cart, int32_t)
{
    return GetNextEmptyCart(cart.trimmed().isEmpty() ? QStringLiteral("1") : cart, GetMaxCartNumber());
}

// Cuts a range to the carts the store can have: with a highest cart of 9999, "0" to "12000"
// becomes 1 to 9999. The result may be an empty range, such as 20 to 10, with the first number
// above the second; callers that walk through it test for that.
std::pair<qint64, qint64> DuzoRazAudio::storeRange(const QString &first, const QString &last) const
{
    return {std::max<qint64>(1, cartValue(first)), std::min(cartValue(last), cartValue(GetMaxCartNumber()))};
}

// Finding and claiming are one step in m_claims, so two workstations asking at once are not meant
// to get the same cart. Bounds that are not whole numbers give an empty string without setting an
// error, while a database failure sets srDatabase.
QString DuzoRazAudio::GetNextEmptyCart(const QString &first, const QString &last)
{
    if (!m_claims || !CartNumberIsWhole(first) || !CartNumberIsWhole(last))
        return QString();
    const auto [from, to] = storeRange(first, last);
    QString taken;
    if (!m_claims->claimNext(from, to, CartWidth(), &taken)) {
        trace(QStringLiteral("No empty cart could be taken: ") + m_claims->lastError());
        fail(srDatabase, QStringLiteral("No empty cart could be taken: the audio store's database did not answer"));
        return QString();
    }
    m_lastKept = QDateTime::currentSecsSinceEpoch();
    return taken;
}

// Looks without claiming, so the answer is a suggestion: another workstation may take the cart
// before it is used. GetNextEmptyCart or ClaimCart is the way to hold one. A failure gives an
// empty string and leaves LastError as it was.
QString DuzoRazAudio::FindNextEmptyCart(const QString &cart) const
{
    const QString first = cart.trimmed().isEmpty() ? QStringLiteral("1") : cart;
    if (!m_claims || !CartNumberIsWhole(first))
        return QString();
    const qint64 from = std::max<qint64>(1, cartValue(first));
    const qint64 to = cartValue(GetMaxCartNumber());
    QString found;
    if (!m_claims->findNext(from, to, CartWidth(), &found))
        return QString();
    return found;
}

bool DuzoRazAudio::ClaimCart(const QString &cart)
{
    if (!ready())
        return false;
    if (!IsValidCartNumber(cart))
        return fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
    const QString normal = NormaliseCart(cart);
    // Taken is an ordinary answer and gets srCartInUse. Failed means the question could not be
    // settled; it leaves the switch for the database error below it.
    switch (m_claims->claim(normal)) {
    case CartClaims::Outcome::Claimed:
        m_lastKept = QDateTime::currentSecsSinceEpoch();
        return true;
    case CartClaims::Outcome::Taken:
        return fail(srCartInUse, QStringLiteral("Cart %1 is in use").arg(normal));
    case CartClaims::Outcome::Failed:
        break;
    }
    trace(QStringLiteral("Cart %1 could not be claimed: %2").arg(normal, m_claims->lastError()));
    return fail(srDatabase, QStringLiteral("Cart %1 could not be claimed: the audio store's database did not answer")
                                .arg(normal));
}

// Reports a failure to the trace alone. commitImport, SaveHDItem and DeleteHDItem call this on
// their way to an error of their own, and what they report does not depend on whether the release
// worked.
bool DuzoRazAudio::ReleaseCart(const QString &cart)
{
    if (!m_claims || !IsValidCartNumber(cart))
        return false;
    if (m_claims->release(NormaliseCart(cart)))
        return true;
    trace(QStringLiteral("The claim of cart %1 could not be let go: %2").arg(NormaliseCart(cart), m_claims->lastError()));
    return false;
}

bool DuzoRazAudio::ReleaseCarts()
{
    if (!m_claims)
        return false;
    if (m_claims->releaseAll())
        return true;
    trace(QStringLiteral("The claims of this workstation could not be let go: ") + m_claims->lastError());
    return false;
}

// Meant to be called often; it reaches the database at most once in 60 seconds. With the last
// renewal at second 1000, a call at 1059 returns at once and one at 1060 renews.
void DuzoRazAudio::KeepClaims()
{
    // Often enough for the claims' lifetime, seldom enough to cost nothing.
    constexpr qint64 kKeepEverySeconds = 60;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!m_claims || now - m_lastKept < kKeepEverySeconds)
        return;
    // Set before the attempt, so that a database that does not answer is asked again after a
    // minute and not on every call.
    m_lastKept = now;
    if (!m_claims->keep())
        trace(QStringLiteral("The claims of this workstation could not be renewed: ") + m_claims->lastError());
}

QString DuzoRazAudio::GetValidCart(const QString &cart) const
{
    return IsValidCartNumber(cart) ? NormaliseCart(cart) : QString();
}

// Simple counting, whether or not the next cart is in use. With a highest cart of 9999, "9999" has
// no next cart and gives an empty string, as does a text such as "A1".
QString DuzoRazAudio::GetNextCart(const QString &cart) const
{
    if (!CartNumberIsWhole(cart))
        return QString();
    const qint64 next = cartValue(cart) + 1;
    if (next < 1 || next > cartValue(GetMaxCartNumber()))
        return QString();
    return NormaliseCartNumber(QString::number(next), CartWidth());
}

// Cart 1 has no previous one. The upper test refuses numbers far outside the store: with a highest
// cart of 999, "1000" still gives 999, but "1001" gives an empty string.
QString DuzoRazAudio::GetPreviousCart(const QString &cart) const
{
    if (!CartNumberIsWhole(cart))
        return QString();
    const qint64 previous = cartValue(cart) - 1;
    if (previous < 1 || previous > cartValue(GetMaxCartNumber()))
        return QString();
    return NormaliseCartNumber(QString::number(previous), CartWidth());
}

bool DuzoRazAudio::IsHDReferenceInRange(const QString &cart, const QString &first, const QString &last) const
{
    return CartInRange(cart, first, last);
}

// --- Files ---------------------------------------------------------------------------

QString DuzoRazAudio::GetCartFileName(const QString &cart, int32_t fileType) const
{
    // Gives the path a file of this type would have, whether or not it exists. AudioFileOf is the
    // method that looks for a file on disk.
    if (!m_catalogue || !IsValidCartNumber(cart))
        return QString();
    return StoreLayout(m_folder).audioFile(NormaliseCart(cart), fileType);
}

// The file named by the entry has precedence; after that the names the layout allows for the cart
// are tried in the layout's order. A catalogue that cannot be read is treated like a missing
// entry, so a cart's file can still be found while the database fails.
QString DuzoRazAudio::AudioFileOf(const QString &cart) const
{
    if (!m_catalogue || !IsValidCartNumber(cart))
        return QString();
    const QString normal = NormaliseCart(cart);
    HDItem stored;
    bool found = false;
    if (m_catalogue->read(normal, stored, &found) && found) {
        const QString known = StoreLayout(m_folder).absolute(stored.FileName());
        if (!known.isEmpty() && QFileInfo(known).isFile())
            return known;
    }
    for (const QString &file : StoreLayout(m_folder).audioFiles(normal)) {
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

// Gives for a range what AudioFileOf gives for one cart, but with one catalogue query and one
// folder listing. An empty range is a success with an empty list; false means bounds that are no
// whole numbers, a closed store or a failed query.
bool DuzoRazAudio::GetAudioFiles(const QString &first, const QString &last, QList<QPair<QString, QString>> *files) const
{
    files->clear();
    if (!m_catalogue || !CartNumberIsWhole(first) || !CartNumberIsWhole(last))
        return false;
    const auto [low, high] = storeRange(first, last);
    if (low > high)
        return true;
    QList<QPair<QString, QString>> named;
    if (!m_catalogue->fileNamesBetween(NormaliseCart(QString::number(low)), NormaliseCart(QString::number(high)), &named))
        return false;
    QHash<QString, QString> stored;
    for (const auto &[cart, name] : std::as_const(named))
        stored.insert(cart, name);
    // The folder's files, listed once instead of looked for cart by cart.
    const QDir folder(m_folder);
    // Hidden and system files are asked for explicitly, because a plain listing leaves them out
    // while the isFile test in AudioFileOf would find them.
    const QStringList listed = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QSet<QString> present(listed.begin(), listed.end());
    const QString folderPath = folder.absolutePath();
    const StoreLayout layout(m_folder);
    // A path inside the store folder is answered from the listing, without touching the disk. An
    // entry may name a file elsewhere, and that one is asked for individually.
    const auto exists = [&](const QString &path) {
        const QFileInfo info(path);
        return info.absolutePath() == folderPath ? present.contains(info.fileName()) : info.isFile();
    };
    // Walks the numbers rather than the catalogue rows, so audio lying in the folder without an
    // entry is found too. The work grows with the width of the range, even where few carts are
    // filled.
    for (qint64 number = low; number <= high; ++number) {
        const QString cart = NormaliseCart(QString::number(number));
        QString found;
        if (const auto name = stored.constFind(cart); name != stored.constEnd()) {
            const QString known = layout.absolute(*name);
            if (!known.isEmpty() && exists(known))
                found = known;
        }
        if (found.isEmpty()) {
            for (const QString &file : layout.audioFiles(cart)) {
                if (present.contains(QFileInfo(file).fileName())) {
                    found = file;
                    break;
                }
            }
        }
        if (!found.isEmpty())
            *files << qMakePair(cart, found);
    }
    return true;
}

// Collects what exists on disk for a cart: audio of each type the layout knows, the list and peak
// files that belong to it, and the pictures. The duplicate test keeps a companion file reached
// from two audio names from being listed twice, which would make the second rename of a move or
// deletion fail.
QStringList DuzoRazAudio::cartFiles(const QString &cart) const
{
    const StoreLayout layout(m_folder);
    QStringList files;
    for (const QString &audio : layout.audioFiles(cart)) {
        for (const QString &file : {audio, StoreLayout::listFile(audio), StoreLayout::peakFile(audio)}) {
            if (QFileInfo::exists(file) && !files.contains(file))
                files << file;
        }
    }
    files << layout.pictureFiles(cart);
    return files;
}

// Pictures count from 1, and the extension comes from the settings, so the store must be open. The
// path is built without looking whether the file exists.
QString DuzoRazAudio::GetPictureFile(const QString &cart, int32_t number, bool sized) const
{
    if (!m_settings || !IsValidCartNumber(cart) || number < 1)
        return QString();
    return StoreLayout(m_folder).pictureFile(NormaliseCart(cart), number, sized, m_settings->PictureExtension());
}

// Stops at the first gap: with pictures 1, 2 and 4 present the count is 2. An invalid cart gives
// an empty path, which is no file, and so a count of 0.
int32_t DuzoRazAudio::PictureCount(const QString &cart) const
{
    int32_t count = 0;
    while (QFileInfo(GetPictureFile(cart, count + 1, false)).isFile())
        ++count;
    return count;
}

// --- Carts ---------------------------------------------------------------------------

void DuzoRazAudio::completeItem(const QString &cart, HDItem &item, bool found) const
{
    // Turns what the catalogue gave into what callers work with. An empty cart gets the store's
    // default format, file name and content type; a filled one gets an absolute file name in place
    // of the stored relative one. The cart must already be normalised.
    item.setReference(cart);
    const StoreLayout layout(m_folder);
    if (!found) {
        const auto format = m_audioSettings ? m_audioSettings->DarirarerFormat()
                                            : std::make_shared<audiofile::AudioFormat>();
        item.AudioFormat()->setFormatKey(format->FormatKey());
        item.setFileType(format->FileType());
        item.setFileName(layout.audioFile(cart, format->FileType()));
        const int32_t type = m_settings->DefaultContentType();
        item.setContentTypeNumber(type);
        item.setValue(CartField::ContentTypeName, m_settings->GetContentTypeName(type));
        return;
    }
    // Tries three names in turn: the entry's own, a file found for the cart in the folder, and
    // finally the name the cart would have by its type, with WAV where no type is known. The item
    // thus leaves with a name even when no file exists, and the length of -1 set below tells the
    // two cases apart.
    QString file = layout.absolute(item.FileName());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        const QString existing = AudioFileOf(cart);
        if (!existing.isEmpty())
            file = existing;
    }
    if (file.isEmpty())
        file = layout.audioFile(cart, item.FileType() > 0 ? item.FileType() : audiofile::aftWAV);
    item.setFileName(file);
    if (!QFileInfo(file).isFile())
        item.setAudioFileLength(-1.0f);
}

// An empty cart is no error: it gives an item filled with defaults, and holdsAudio tells whether a
// file is there. Null means a closed store, an invalid cart or a failed catalogue. Loading may
// write to the catalogue, since an outdated entry is repaired on the way.
std::shared_ptr<HDItem> DuzoRazAudio::GetHDItem(const QString &cart, int32_t loadFlags, bool *holdsAudio)
{
    if (holdsAudio)
        *holdsAudio = false;
    if (!ready())
        return nullptr;
    if (!IsValidCartNumber(cart)) {
        fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
        return nullptr;
    }
    const QString normal = NormaliseCart(cart);
    auto item = std::make_shared<HDItem>();
    bool found = false;
    QString identity;
    if (!m_catalogue->read(normal, *item, &found, &identity)) {
        failCatalogue(QStringLiteral("Cart %1 could not be read").arg(normal));
        return nullptr;
    }
    // A file the entry does not describe is described again first.
    const QString file = cartAudioFile(normal, found ? item.get() : nullptr);
    // Repairs when a file has no entry or the recorded identity is not the file's. A file marked
    // as being written is left alone, because its content and identity are still changing. An
    // entry without a file is not touched here either.
    if (!file.isEmpty() && (!found || identity != CartFileIdentity(file)) && !isBeingWritten(file)) {
        if (!repairFromFile(normal, file))
            return nullptr;
        // The repair wrote the row, so the item read before it is out of date and is read once
        // more.
        found = false;
        if (!m_catalogue->read(normal, *item, &found)) {
            failCatalogue(QStringLiteral("Cart %1 could not be read").arg(normal));
            return nullptr;
        }
    }
    completeItem(normal, *item, found);
    if (holdsAudio)
        *holdsAudio = QFileInfo(item->FileName()).isFile();
    return item;
}

bool DuzoRazAudio::GetCartSummaries(const QString &first, const QString &last, QList<CartSummary> *carts)
{
    carts->clear();
    if (!ready())
        return false;
    if (!CartNumberIsWhole(first) || !CartNumberIsWhole(last))
        return fail(srInvalidCart, QStringLiteral("'%1' to '%2' are no cart numbers of this store").arg(first, last));
    // A range that lies outside the store is an empty result, not an error. The list was cleared
    // above, so the caller does not see old contents.
    const auto [low, high] = storeRange(first, last);
    if (low > high)
        return true;
    QList<CartSummary> read;
    if (!m_catalogue->summariesBetween(NormaliseCart(QString::number(low)), NormaliseCart(QString::number(high)), &read))
        return failCatalogue(QStringLiteral("The carts %1 to %2 could not be read").arg(low).arg(high));
    // Texts such as "1A" sort among the whole numbers.
    const int width = CartWidth();
    // With a width of 4, "0012" is kept and "1A" is dropped. The length test also drops whole
    // numbers spelled in another width.
    for (CartSummary &summary : read)
        if (summary.cart.size() == width && CartNumberIsWhole(summary.cart))
            *carts << std::move(summary);
    return true;
}

// Searches from the given cart to the highest and then wraps round: from 500 with a highest cart
// of 9999 it looks through 500 to 9999 and then 1 to 499. An empty string stands both for nothing
// found and for a failed query; the latter also sets the last error.
QString DuzoRazAudio::FindCartByTitle(const QString &text, const QString &from)
{
    if (!ready() || !CartNumberIsWhole(from))
        return QString();
    const int width = CartWidth();
    const qint64 highest = cartValue(GetMaxCartNumber());
    // A start outside the store is pulled to the nearer end, so 0 searches from 1 and a number
    // above the highest begins with the highest cart.
    const qint64 start = std::clamp<qint64>(cartValue(from), 1, highest);
    // The first whole cart of `first` to `last` so titled.
    const auto firstIn = [&](qint64 first, qint64 last, QString *found) {
        constexpr int kBatch = 16;
        QString after = NormaliseCart(QString::number(first));
        const QString end = NormaliseCart(QString::number(last));
        // The query can return carts such as "1A" that sort between whole numbers, so a full batch
        // of 16 may hold no usable cart and the next one is fetched. Fewer than 16 means the range
        // is used up. Adding the character U+0001 to the last cart gives a start just after it, so
        // the same batch does not come back.
        for (;;) {
            QStringList carts;
            if (!m_catalogue->titledBetween(text, after, end, kBatch, &carts))
                return failCatalogue(QStringLiteral("The carts titled '%1' could not be looked for").arg(text));
            for (const QString &cart : std::as_const(carts)) {
                if (cart.size() == width && CartNumberIsWhole(cart)) {
                    *found = cart;
                    return true;
                }
            }
            if (carts.size() < kBatch)
                return true;
            // Only carts that are no whole numbers so far: on past them.
            after = carts.last() + QChar(1);
        }
    };
    // Stays empty when nothing is found, since firstIn returns true for that as well; false is
    // kept for a failed query.
    QString found;
    if (!firstIn(start, highest, &found))
        return QString();
    if (found.isEmpty() && start > 1 && !firstIn(1, start - 1, &found))
        return QString();
    return found;
}

// Looks in the same order as AudioFileOf, but works on an entry the caller has already read.
// Methods that hold the cart's row use it so that the choice rests on the row they locked. A null
// entry goes straight to the folder.
QString DuzoRazAudio::cartAudioFile(const QString &cart, const HDItem *stored) const
{
    const StoreLayout layout(m_folder);
    if (stored) {
        const QString known = layout.absolute(stored->FileName());
        if (!known.isEmpty() && QFileInfo(known).isFile())
            return known;
    }
    for (const QString &file : layout.audioFiles(cart)) {
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

// Without a marker no file counts as being written, and repairs and detail writing go ahead.
bool DuzoRazAudio::isBeingWritten(const QString &file) const
{
    return m_marker.isSetUp() && m_marker.isMarked(file);
}

// The same test and repair as in GetHDItem, for callers that do not want the item. True means the
// entry may be built upon: it matches, was repaired, has no file, or its file is still being
// written. Expects a normalised cart.
bool DuzoRazAudio::reconcile(const QString &cart)
{
    HDItem stored;
    bool found = false;
    QString identity;
    if (!m_catalogue->read(cart, stored, &found, &identity))
        return failCatalogue(QStringLiteral("Cart %1 could not be read").arg(cart));
    const QString file = cartAudioFile(cart, found ? &stored : nullptr);
    if (file.isEmpty() || (found && identity == CartFileIdentity(file)) || isBeingWritten(file))
        return true;
    return repairFromFile(cart, file);
}

// Rebuilds the entry from the file found on disk. The format and length are read before the
// transaction begins, so the row is not held locked while a long file is measured.
bool DuzoRazAudio::repairFromFile(const QString &cart, const QString &file)
{
    audiofile::AudioFormat format;
    bool isAudio = false;
    format.ReadFromFile(file, isAudio);
    const float length = isAudio ? CartImporter::MeasuredLength(file) : -1.0f;
    const StoreLayout layout(m_folder);

    database::Transaction transaction(m_catalogue->connection());
    if (!transaction.isOpen())
        return failCatalogue(QStringLiteral("Cart %1 could not be repaired").arg(cart));
    bool existed = false;
    HDItem item;
    bool found = false;
    QString identity;
    // Locks first and reads afterwards, so the entry judged below cannot be changed by another
    // workstation before it is written. lockRow puts in a bare row where there was none; leaving
    // without a commit takes it away again.
    if (!m_catalogue->lockRow(cart, &existed) ||
        (existed && !m_catalogue->read(cart, item, &found, &identity)))
        return failCatalogue(QStringLiteral("Cart %1 could not be repaired").arg(cart));
    // The identity is taken again under the lock, since the caller compared it before. An empty
    // one means the file has disappeared.
    const QString now = CartFileIdentity(file);
    // Repaired meanwhile by another workstation, or gone.
    if ((existed && identity == now) || now.isEmpty())
        return true;
    // A file without an entry starts from the defaults of an empty cart, and the details the file
    // carries are laid over them.
    if (!existed)
        completeItem(cart, item, false);
    // An entry that never recorded its file's identity (written before the
    // store kept it) describes the file it has: it only learns the identity.
    const bool unknown = existed && identity.isEmpty();
    const OutsideTiming timing(file, [this](const QString &line) { trace(line); });
    // For an entry without a recorded identity the file's details are not read at all, so the
    // catalogue's own fields stay as they are.
    const bool carried = !unknown && ReadCartFileDetails(file, item, nullptr, &timing);
    item.setReference(cart);
    item.setFileName(layout.relative(file));
    if (isAudio) {
        item.setFileType(format.FileType());
        item.AudioFormat()->setFormatKey(format.FormatKey());
    }
    // The measured length is the upper limit for the entry's own: with 10.00 s measured, a Length
    // of 10.005 stays, while 10.02 becomes 10.00. The hundredth of a second leaves room for
    // rounding.
    item.setAudioFileLength(length);
    // Audio that brought no details of its own keeps the entry's; either
    // way the entry keeps within the length the file really has.
    if (!carried || item.Length() <= 0 || item.Length() > length + 0.01f)
        item.setLength(length);
    // Comes after Length is settled. An unreadable file has a length of -1, which is raised to 0
    // here so that the fitting does not work with a negative one.
    CartImporter::FitTiming(item, std::max(0.0f, length), timing);
    // The new identity is written together with the fields, so the next look at the cart finds a
    // match and does not repair again. The commit is tried only if the write succeeded.
    if (!m_catalogue->writeLocked(cart, item, cfgAllGroups, services::nowUtc(), existed, now) || !transaction.commit())
        return failCatalogue(QStringLiteral("Cart %1 could not be repaired").arg(cart));
    if (unknown)
        trace(QStringLiteral("Cart %1: the identity of its audio file '%2' was recorded").arg(cart, file));
    else
        trace(QStringLiteral("Cart %1: its audio file '%2' is not the one its catalogue entry described; the entry "
                             "was read again from the file (%3, %4 s)")
                  .arg(cart, file,
                       carried ? QStringLiteral("with the details the file carries")
                               : QStringLiteral("the file carries no details"))
                  .arg(double(length), 0, 'f', 2));
    return true;
}

// Works in both directions: if the item was given a name, the number is looked up; otherwise a
// missing name is filled in from the number. The item keeps a name the settings do not know, with
// the default content type or category -1 as its number.
bool DuzoRazAudio::resolveNames(HDItem &item) const
{
    if (item.ContentTypeFromName()) {
        // Copied before the number is set and written back afterwards, so the name the caller gave
        // survives the change of number.
        const QString name = item.ContentTypeName();
        const int32_t number = m_settings->GetContentTypeNumber(name, m_settings->DefaultContentType());
        item.setContentTypeNumber(number);
        item.setValue(CartField::ContentTypeName, name.isEmpty() ? m_settings->GetContentTypeName(number) : name);
    } else if (item.ContentTypeName().isEmpty()) {
        item.setValue(CartField::ContentTypeName, m_settings->GetContentTypeName(item.ContentTypeNumber()));
    }
    if (item.CategoryFromName()) {
        const QString name = item.CategoryName();
        item.setCategoryNumber(m_settings->GetCategoryNumber(kMusicCategoryKind, name, -1));
        item.setValue(CartField::CategoryName, name);
    } else if (item.CategoryName().isEmpty() && item.HasCategory() &&
               item.ContentTypeNumber() == kContentTypeMusic) {
        item.setValue(CartField::CategoryName, m_settings->GetCategoryName(kMusicCategoryKind, item.CategoryNumber()));
    }
    return true;
}

// For a caller that has put other audio into the cart's existing file. Storing the new length and
// identity here keeps the next GetHDItem from taking the file for a foreign one and rereading the
// details from it.
bool DuzoRazAudio::CartFileReplaced(const QString &cart)
{
    if (!ready())
        return false;
    if (!IsValidCartNumber(cart))
        return fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
    const QString normal = NormaliseCart(cart);
    database::Transaction transaction(m_catalogue->connection());
    bool existed = false;
    HDItem item;
    bool found = false;
    if (!transaction.isOpen() || !m_catalogue->lockRow(normal, &existed) ||
        (existed && !m_catalogue->read(normal, item, &found)))
        return failCatalogue(QStringLiteral("Cart %1 could not be brought up to date").arg(normal));
    // Without an entry there is nothing to bring up to date, even if a file lies in the folder;
    // that case is left to the repair in GetHDItem. Returning here drops the transaction, and with
    // it the bare row lockRow may have made.
    const QString file = existed ? cartAudioFile(normal, &item) : QString();
    if (file.isEmpty())
        return fail(srCartEmpty, QStringLiteral("Cart %1 holds no audio").arg(normal));
    item.setAudioFileLength(CartImporter::MeasuredLength(file));
    if (!m_catalogue->writeLocked(normal, item, cfgAudioFile, services::nowUtc(), true, CartFileIdentity(file)) ||
        !transaction.commit())
        return failCatalogue(QStringLiteral("Cart %1 could not be brought up to date").arg(normal));
    return true;
}

// Opens a transaction of its own, so it is called after the save it belongs to has been committed.
// True does not promise that the file was written: a cart without a file, a file being written and
// a file the entry does not describe are all passed over.
bool DuzoRazAudio::writeFileDetails(const QString &cart)
{
    // The file carries the catalogue's whole record, whatever a save wrote,
    // and the row the identity of the rewritten file; the row is held
    // meanwhile, so an import into the cart waits rather than having its
    // new audio rewritten with these details.
    database::Transaction transaction(m_catalogue->connection());
    HDItem stored;
    bool existed = false;
    bool found = false;
    QString identity;
    if (!transaction.isOpen() || !m_catalogue->lockRow(cart, &existed))
        return failCatalogue(QStringLiteral("The details of cart %1 could not be written into its file").arg(cart));
    if (!existed)
        return true; // emptied meanwhile: the bare row goes with the rollback
    if (!m_catalogue->read(cart, stored, &found, &identity) || !found)
        return failCatalogue(QStringLiteral("The details of cart %1 could not be written into its file").arg(cart));
    // Makes the stored file name absolute, or finds the file the cart really has, before the name
    // is used below.
    completeItem(cart, stored, true);
    const QString file = stored.FileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return true;
    if (isBeingWritten(file))
        return true; // being written: the details follow when the mark is cleared
    // Another file than the entry's: the next look repairs the entry.
    if (!identity.isEmpty() && identity != CartFileIdentity(file))
        return true;
    QString error;
    if (!WriteCartFileDetails(file, stored, &error))
        return fail(srFile, QStringLiteral("The details of cart %1 could not be written into its file: %2")
                                .arg(cart, error));
    // Writing the details changed the file and so its identity, which is why it is taken afresh
    // here. If this step does not happen, the recorded identity no longer fits, and the next load
    // rereads the entry from a file that already carries the same details.
    if (!m_catalogue->setFileIdentity(cart, CartFileIdentity(file)) || !transaction.commit())
        return failCatalogue(QStringLiteral("The details of cart %1 could not be written into its file").arg(cart));
    return true;
}

// Changes the caller's item, which therefore shows the resolved names and file name after a save.
// For cart 0012, an item copied from 0007 that names 0007.wav gets the path of cart 0012 instead.
void DuzoRazAudio::prepareItem(const QString &cart, HDItem &item) const
{
    resolveNames(item);
    // A cart's file is one of its own: an item that names another cart's
    // file (copied from that cart) gets this cart's file of its type, so no
    // save ever points two carts at one file or writes into another's.
    const QFileInfo named(item.FileName());
    if (!item.FileName().isEmpty() && (named.absolutePath() != m_folder || named.completeBaseName() != cart))
        item.setFileName(
            StoreLayout(m_folder).audioFile(cart, item.FileType() > 0 ? item.FileType() : audiofile::aftWAV));
}

// Works on a copy: the caller's item keeps its absolute file name, while the catalogue gets the
// one relative to the store folder. Changes made to the item afterwards do not reach the copy, so
// it is taken once the item is complete.
HDItem DuzoRazAudio::storedForm(const QString &cart, const HDItem &item) const
{
    HDItem stored(item);
    stored.setReference(cart);
    stored.setFileName(StoreLayout(m_folder).relative(item.FileName()));
    return stored;
}

// Puts audio and entry into a cart as one step. A non-empty fresh is a finished temporary file
// that is renamed to target; an empty one means the audio already lies at target. Without replace,
// audio other than the file named by keep is refused. A null seen skips the check for changes; an
// empty text there means the cart was empty when the person looked.
bool DuzoRazAudio::commitImport(const QString &cart, const QString &fresh, const QString &target, HDItem &item,
                                bool replace, const QString &keep, const QString *seen)
{
    KeepClaims();
    prepareItem(cart, item);
    HDItem stored = storedForm(cart, item);
    // The new file carries its details before it goes in: a crash after
    // the rename leaves a file whose details describe it.
    if (!fresh.isEmpty()) {
        QString error;
        if (!WriteCartFileDetails(fresh, stored, &error))
            trace(QStringLiteral("The details of cart %1 could not be written into its new file: %2").arg(cart, error));
    }
    // Taken after the details went into the file, since they change it, and before the rename, so
    // the stored value relies on a rename leaving the identity as it is.
    const QString identity = CartFileIdentity(fresh.isEmpty() ? target : fresh);

    database::Transaction transaction(m_catalogue->connection());
    bool existed = false;
    if (!transaction.isOpen() || !m_catalogue->lockRow(cart, &existed))
        return failCatalogue(QStringLiteral("The audio could not be imported into cart %1").arg(cart));
    HDItem row;
    bool found = false;
    QString rowIdentity;
    if (existed && !m_catalogue->read(cart, row, &found, &rowIdentity))
        return failCatalogue(QStringLiteral("The audio could not be imported into cart %1").arg(cart));
    // What the person saw must still be there, decided holding the row: a
    // cart filled, emptied or given other audio since is not replaced.
    if (seen && (found ? rowIdentity : QString()) != *seen) {
        transaction.rollback();
        return fail(srCartInUse, QStringLiteral("Cart %1 has been changed since this import was set up").arg(cart));
    }
    bool broken = false;
    // Tells whether this store claimed the cart as empty and another has filled it since. It is
    // asked under the row lock, so the answer still holds when the file goes in.
    if (!m_catalogue->claimBroken(cart, existed, &broken))
        return failCatalogue(QStringLiteral("The audio could not be imported into cart %1").arg(cart));
    // The rollback comes before the release because both use the same connection: a release made
    // inside the transaction would be undone with it.
    if (broken) {
        transaction.rollback();
        ReleaseCart(cart);
        return fail(srCartInUse,
                    QStringLiteral("Cart %1 was filled by another workstation after it was given to this one").arg(cart));
    }
    // Decided here, holding the row: what an import that came first put in
    // stays unless this one may replace it.
    const QString held = found ? cartAudioFile(cart, &row) : QString();
    if (!held.isEmpty() && !replace && held != keep)
        return fail(srCartInUse, QStringLiteral("Cart %1 already holds audio").arg(cart));

    // The old audio stays reachable until the entry is written: a second
    // name for it (or, where the file system has none, the file moved).
    QString aside;
    // Remembers which kind of backup was made. With a link, target is still in place and the
    // second name is merely dropped on failure; after a move, target is gone and has to be renamed
    // back.
    bool movedAside = false;
    if (!fresh.isEmpty() && QFileInfo::exists(target)) {
        aside = MakeStoreTemporary(QFileInfo(target).absolutePath(), QStringLiteral("replaced"));
        if (!aside.isEmpty()) {
            // MakeStoreTemporary leaves a file under the name it reserves, and link() refuses a
            // name that exists. A hard link is preferred to a move because readers then find the
            // old audio under target up to the moment the new file replaces it.
            QFile::remove(aside);
            if (::link(QFile::encodeName(target).constData(), QFile::encodeName(aside).constData()) != 0) {
                movedAside = RenameOver(target, aside);
                if (!movedAside)
                    aside.clear();
            }
        }
    }
    // Used after the new file has taken its place. With a backup, the old audio is renamed over
    // the new; without one, the new file is removed. Audio imported where it lay was not moved, so
    // there is nothing to take back.
    const auto undo = [&] {
        if (fresh.isEmpty())
            return;
        if (!aside.isEmpty())
            RenameOver(aside, target);
        else
            QFile::remove(target);
    };
    if (!fresh.isEmpty() && !RenameOver(fresh, target)) {
        if (movedAside)
            RenameOver(aside, target);
        else if (!aside.isEmpty())
            QFile::remove(aside);
        return fail(srFile, QStringLiteral("The cart's file '%1' could not be written").arg(target));
    }
    const QDateTime now = services::nowUtc();
    // The entry is written last, since a rename can be undone from here but a committed row could
    // not be. The backup is removed only after the commit.
    if (!m_catalogue->writeLocked(cart, stored, cfgAllGroups, now, existed, identity) || !transaction.commit()) {
        undo();
        return failCatalogue(QStringLiteral("The audio could not be imported into cart %1").arg(cart));
    }
    if (!aside.isEmpty())
        QFile::remove(aside);
    item.setReference(cart);
    item.setLastModifiedUtc(now);
    if (!existed)
        item.setCreatedUtc(now);
    // Cleared before writeFileDetails runs, so a reason it leaves behind can still be read
    // although the import itself counts as done.
    m_lastError.clear();
    m_lastErrorNumber = srOK;
    // Audio imported where it lay gets its details now.
    if (fresh.isEmpty())
        writeFileDetails(cart);
    CallbackRegistry::RaiseCallback(storeKey(), kEventCartSaved, cart, QString(), kSaveEverything);
    return true;
}

// Returns srOK or an error number. createFlag works both ways: on entry it says whether an empty
// cart may get a new entry, and on return whether one was made. A null pointer allows creation.
int32_t DuzoRazAudio::SaveHDItem(const QString &cart, HDItem &item, int32_t fieldMask, int32_t narrowMask, bool final,
                                 bool *createFlag)
{
    // Read before the flag is reset, because the same variable carries the answer back; on an
    // early error the caller finds false in it.
    const bool allowCreate = createFlag ? *createFlag : true;
    if (createFlag)
        *createFlag = false;
    if (!ready())
        return srNotOpen;
    if (!IsValidCartNumber(cart)) {
        fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
        return srInvalidCart;
    }
    const QString normal = NormaliseCart(cart);
    // Bits that name no field group are dropped. A narrowMask of 0 means no narrowing rather than
    // nothing to save; otherwise just the groups set in both masks remain.
    int32_t groups = fieldMask & kFieldGroupBits & cfgAllGroups;
    if (narrowMask != 0)
        groups &= narrowMask;

    KeepClaims();
    // Fields saved without the audio file's go onto an entry that describes
    // the file the cart holds now.
    if (!(groups & cfgAudioFile) && !reconcile(normal))
        return m_lastErrorNumber;
    const StoreLayout layout(m_folder);
    prepareItem(normal, item);
    // With the audio file's fields goes what identifies the file and how
    // long it really is (an editor that cut the audio gives the new length
    // to Length; the file says it for AudioFileLength).
    std::optional<QString> identity;
    if (groups & cfgAudioFile) {
        const QString file = layout.absolute(item.FileName());
        // Empty when there is no such file. The length the caller gave is then kept, since nothing
        // can be measured.
        identity = CartFileIdentity(file);
        if (!identity->isEmpty())
            item.setAudioFileLength(CartImporter::MeasuredLength(file));
    }
    // Copied after the measured length was set on the item, so the catalogue receives that length
    // too.
    const HDItem stored = storedForm(normal, item);
    const QDateTime now = services::nowUtc();
    bool created = false;
    switch (m_catalogue->write(normal, stored, groups, now, allowCreate, &created, identity)) {
    case Catalogue::WriteResult::Written:
        break;
    case Catalogue::WriteResult::NotFound:
        fail(srCartEmpty, QStringLiteral("Cart %1 is empty").arg(normal));
        return srCartEmpty;
    case Catalogue::WriteResult::ClaimBroken:
        // The cart was given to this workstation empty; what the other one
        // put there stays, and the claim has lost its meaning.
        ReleaseCart(normal);
        fail(srCartInUse, QStringLiteral("Cart %1 was filled by another workstation after it was given to this one")
                              .arg(normal));
        return srCartInUse;
    case Catalogue::WriteResult::Failed:
        failCatalogue(QStringLiteral("Cart %1 could not be saved").arg(normal));
        return srDatabase;
    }
    item.setReference(normal);
    item.setLastModifiedUtc(now);
    if (created)
        item.setCreatedUtc(now);
    // An item saved without a file name gets the path of the audio the cart has, if there is any,
    // so the caller can go on working with it.
    if (item.FileName().isEmpty())
        item.setFileName(AudioFileOf(normal));
    if (createFlag)
        *createFlag = created;
    m_lastError.clear();
    m_lastErrorNumber = srOK;
    // The catalogue holds the save; a file that could not take the details
    // leaves the reason in LastError without undoing it.
    if (final)
        writeFileDetails(normal);
    // Listeners receive the mask the caller passed, before narrowMask was applied.
    CallbackRegistry::RaiseCallback(storeKey(), kEventCartSaved, normal, QString(), fieldMask);
    return srOK;
}

// Empties a cart in steps that can be taken back: ask the listeners, rename the files aside,
// delete the row, and only then remove the files for good. Until the row is gone, a failure puts
// the files back under their names.
bool DuzoRazAudio::DeleteHDItem(const QString &cart, int32_t flags, bool *deleted)
{
    if (deleted)
        *deleted = false;
    if (!ready())
        return false;
    const int32_t word = flags & kDeleteFlagBits;
    if (!(word & (cdfEmptyCart | cdfForRewrite)))
        return fail(srInvalidCart, QStringLiteral("The delete flags %1 ask for nothing").arg(flags));
    if (!IsValidCartNumber(cart))
        return fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
    const QString normal = NormaliseCart(cart);
    bool found = false;
    if (!m_catalogue->exists(normal, &found))
        return failCatalogue(QStringLiteral("Cart %1 could not be emptied").arg(normal));
    // A cart given to this workstation empty and filled since by another
    // holds the other's audio, which emptying it "again" would throw away.
    bool broken = false;
    // The release that follows a broken claim lets a second, deliberate deletion of the cart
    // through, since the store then no longer holds it as one that was given out empty.
    if (!m_catalogue->claimBroken(normal, found, &broken))
        return failCatalogue(QStringLiteral("Cart %1 could not be emptied").arg(normal));
    if (broken) {
        ReleaseCart(normal);
        return fail(srCartInUse, QStringLiteral("Cart %1 was filled by another workstation after it was given to this one")
                                     .arg(normal));
    }
    const QStringList files = cartFiles(normal);
    // Emptying an empty cart succeeds without asking or telling the listeners. Files without an
    // entry do count and are removed below.
    if (!found && files.isEmpty()) {
        if (deleted)
            *deleted = true;
        return true;
    }
    const bool notify = !(word & (cdfNoCallback | cdfForRewrite));
    // A true answer means a listener objects. It is asked before anything has been touched, so
    // cancelling needs no undoing. A deletion for a rewrite, or one with cdfNoCallback, is not
    // announced at all.
    if (notify && CallbackRegistry::RaiseCallback(storeKey(), kEventCartAboutToDelete, normal, QString(), 0))
        return fail(srCancelled, QStringLiteral("Deleting cart %1 was cancelled").arg(normal));

    // The files are put aside first, so a catalogue that refuses gets them back.
    QList<MovedFile> moved;
    for (const QString &file : files) {
        // The temporary name lies in the file's own folder, so setting the file aside is a rename
        // within one file system and copies no data. It exists as a placeholder, which the rename
        // replaces and which has to be removed if the rename fails.
        const QString asidePath = MakeStoreTemporary(QFileInfo(file).path(), QStringLiteral("deleting"));
        if (asidePath.isEmpty()) {
            restore(moved);
            return fail(srFile, QStringLiteral("Cart %1 could not be emptied: no file can be made beside '%2'")
                                    .arg(normal, file));
        }
        if (!RenameOver(file, asidePath)) {
            QFile::remove(asidePath);
            restore(moved);
            return fail(srFile, QStringLiteral("The file '%1' of cart %2 could not be removed").arg(file, normal));
        }
        moved.append({file, asidePath});
    }
    if (found && !m_catalogue->remove(normal)) {
        restore(moved);
        return failCatalogue(QStringLiteral("Cart %1 could not be deleted").arg(normal));
    }
    QStringList left;
    for (const MovedFile &file : std::as_const(moved)) {
        // QFile::remove does not delete folders, so a folder that bore one of the cart's file
        // names is removed with its contents. What still remains does not make the deletion fail:
        // the cart is empty, and the names are reported in m_lastError beside the number srOK.
        if (!QFile::remove(file.aside) && !QDir(file.aside).removeRecursively())
            left << file.aside;
    }
    if (deleted)
        *deleted = true;
    m_lastError = left.isEmpty() ? QString()
                                 : QStringLiteral("Cart %1 is empty; these files could not be removed: %2")
                                       .arg(normal, left.join(QStringLiteral(", ")));
    m_lastErrorNumber = srOK;
    if (notify)
        CallbackRegistry::RaiseCallback(storeKey(), kEventCartDeleted, normal, QString(), 0);
    return true;
}

// Shared first half of moving and copying. It locks nothing, so it is a check in advance; both
// callers guard against a destination filled meanwhile when they write. If the two carts are the
// same, only the numbers are filled in, and the callers stop there with success.
bool DuzoRazAudio::transferEnds(const QString &from, const QString &to, int32_t flags, CartTransfer &ends)
{
    if (!ready())
        return false;
    if (!IsValidCartNumber(from) || !IsValidCartNumber(to))
        return fail(srInvalidCart, QStringLiteral("'%1' or '%2' is not a cart number of this store")
                                       .arg(from.trimmed(), to.trimmed()));
    ends.source = NormaliseCart(from);
    ends.destination = NormaliseCart(to);
    if (ends.source == ends.destination)
        return true;
    bool destinationFound = false;
    if (!m_catalogue->exists(ends.source, &ends.sourceFound) ||
        !m_catalogue->exists(ends.destination, &destinationFound))
        return failCatalogue(QStringLiteral("Cart %1 could not be read").arg(ends.source));
    ends.files = cartFiles(ends.source);
    if (!ends.sourceFound && ends.files.isEmpty())
        return fail(srCartEmpty, QStringLiteral("Cart %1 is empty").arg(ends.source));
    // A destination counts as occupied with an entry or with files alone, because renaming onto
    // left-over files would mix two carts.
    ends.occupied = destinationFound || !cartFiles(ends.destination).isEmpty();
    if (ends.occupied && !(flags & cmfReplace))
        return fail(srCartInUse, QStringLiteral("Cart %1 already holds audio").arg(ends.destination));
    return true;
}

bool DuzoRazAudio::MoveHDItem(const QString &from, const QString &to, int32_t flags, bool)
{
    CartTransfer ends;
    if (!transferEnds(from, to, flags, ends))
        return false;
    const QString &source = ends.source;
    const QString &destination = ends.destination;
    if (source == destination)
        return true;
    // Runs before the first rename, so the new names are free. If the move fails later, the
    // destination stays empty.
    if (ends.occupied && !DeleteHDItem(destination, kDeleteQuietly))
        return false;
    const bool sourceFound = ends.sourceFound;
    const QStringList &files = ends.files;

    // Each file takes the new cart number in its name.
    const QString oldAudio = AudioFileOf(source);
    QString newAudio;
    QList<MovedFile> moved;
    for (const QString &file : files) {
        const QFileInfo info(file);
        const QString name = info.fileName();
        // Swaps the cart number at the front and keeps the rest: moving 0012 to 0034 turns
        // "0012.wav" into "0034" plus ".wav". This relies on the names from cartFiles beginning
        // with the normalised cart number.
        const QString renamed = info.path() + QLatin1Char('/') + destination + name.mid(source.size());
        // The existence test is needed because RenameOver would replace a file already bearing the
        // new name.
        if (QFileInfo::exists(renamed) || !RenameOver(file, renamed)) {
            restore(moved);
            return fail(srFile, QStringLiteral("The file '%1' could not be moved to cart %2").arg(file, destination));
        }
        moved.append({file, renamed});
        if (file == oldAudio)
            newAudio = renamed;
    }
    // Tells a destination filled by someone else since the check from a database that failed, so
    // the person gets the right reason. The files go back to their old names in both cases.
    bool occupied = false;
    if (sourceFound && !m_catalogue->move(source, destination,
                                          newAudio.isEmpty() ? QString() : StoreLayout(m_folder).relative(newAudio),
                                          &occupied)) {
        restore(moved);
        if (occupied)
            return fail(srCartInUse, QStringLiteral("Cart %1 already holds audio").arg(destination));
        return failCatalogue(QStringLiteral("Cart %1 could not be moved").arg(source));
    }
    m_lastError.clear();
    m_lastErrorNumber = srOK;
    CallbackRegistry::RaiseCallback(storeKey(), kEventCartMoved, source, destination, 0);
    return true;
}

// Copies the files under temporary names, empties the destination, then places the copies and
// writes the new entry holding the destination's row. The source is not locked and keeps its
// files.
bool DuzoRazAudio::CopyHDItem(const QString &from, const QString &to, int32_t flags, bool)
{
    CartTransfer ends;
    if (!transferEnds(from, to, flags, ends))
        return false;
    const QString &source = ends.source;
    const QString &destination = ends.destination;
    if (source == destination)
        return true;
    const QStringList &files = ends.files;
    const bool occupied = ends.occupied;
    // Loading also repairs an outdated source entry, so the copy is described by what its file
    // holds.
    auto item = GetHDItem(source, kLoadEverything);
    if (!item)
        return false;

    // The copies are made beside their final names first, so a copy that
    // fails half-way leaves the destination as it was.
    QList<MovedFile> copies; // original: the final name, aside: the copy
    const auto dropCopies = [&copies] {
        for (const MovedFile &copy : std::as_const(copies))
            QFile::remove(copy.aside);
    };
    for (const QString &file : files) {
        const QFileInfo info(file);
        const QString target = info.path() + QLatin1Char('/') + destination + info.fileName().mid(source.size());
        const QString asidePath = MakeStoreTemporary(info.path(), QStringLiteral("copying"));
        // QFile::copy does not overwrite, so the placeholder made for the temporary name is
        // removed first.
        const bool made = !asidePath.isEmpty() && QFile::remove(asidePath) && QFile::copy(file, asidePath);
        if (!made) {
            if (!asidePath.isEmpty())
                QFile::remove(asidePath);
            dropCopies();
            return fail(srFile, QStringLiteral("The file '%1' could not be copied to cart %2").arg(file, destination));
        }
        copies.append({target, asidePath});
    }
    // Comes after the last copy was made: a full disk or an unreadable file is noticed while the
    // destination still has its old contents.
    if (occupied && !DeleteHDItem(destination, kDeleteQuietly)) {
        dropCopies();
        return false;
    }
    // The new cart's details are the source's (its file name becomes the
    // destination's own), without the log, which stays with the original.
    item->ClearLog();
    item->setLogTotal(0);
    prepareItem(destination, *item);
    const HDItem stored = storedForm(destination, *item);
    // The copies go in holding the destination's row: a cart filled
    // meanwhile by another workstation keeps what it was filled with.
    database::Transaction transaction(m_catalogue->connection());
    bool existed = false;
    if (!transaction.isOpen() || !m_catalogue->lockRow(destination, &existed)) {
        dropCopies();
        return failCatalogue(QStringLiteral("Cart %1 could not be copied to cart %2").arg(source, destination));
    }
    // The destination was empty or has just been emptied, so a row found now was put there by
    // someone else in between.
    if (existed) {
        dropCopies();
        return fail(srCartInUse, QStringLiteral("Cart %1 already holds audio").arg(destination));
    }
    // Copies below placed already bear their final names, the others their temporary ones. If the
    // second of three renames fails, placed is 1: the first is removed by its final name and the
    // other two by their temporary names.
    const auto dropPlaced = [&copies](qsizetype placed) {
        for (qsizetype j = 0; j < copies.size(); ++j)
            QFile::remove(j < placed ? copies[j].original : copies[j].aside);
    };
    for (qsizetype i = 0; i < copies.size(); ++i) {
        if (!RenameOver(copies[i].aside, copies[i].original)) {
            dropPlaced(i);
            return fail(srFile, QStringLiteral("Cart %1 could not be copied to cart %2").arg(source, destination));
        }
    }
    const QDateTime now = services::nowUtc();
    // Taken from the file at its final place, so that the new row describes the copy and not the
    // source file.
    const QString identity = CartFileIdentity(StoreLayout(m_folder).absolute(stored.FileName()));
    if (!m_catalogue->writeLocked(destination, stored, cfgAllGroups & ~cfgLog, now, false, identity) ||
        !transaction.commit()) {
        dropPlaced(copies.size());
        return failCatalogue(QStringLiteral("Cart %1 could not be copied to cart %2").arg(source, destination));
    }
    // The copy stands from here on. Details that cannot be written into the new file leave their
    // reason in m_lastError, and the method still returns true.
    m_lastError.clear();
    m_lastErrorNumber = srOK;
    writeFileDetails(destination);
    CallbackRegistry::RaiseCallback(storeKey(), kEventCartSaved, destination, QString(), cfgAllGroups & ~cfgLog);
    return true;
}

std::shared_ptr<HDItemList> DuzoRazAudio::GetPlayList(const HDItem &item, bool *flag) const
{
    auto list = std::make_shared<HDItemList>();
    list->Add(item.Clone(), 1, 0, QString(), 0, false);
    if (flag)
        *flag = true;
    return list;
}

// --- Import, export, marks --------------------------------------------------------------

bool DuzoRazAudio::ImportAudioFile(const QString &cart, const QString &file, int32_t flags, const QString &sourcePath,
                                   const QString &metadata, const QString *seen)
{
    // The importer does the work with this store as its partner and keeps its own error, which is
    // carried over here so that callers find it in the usual place. A null seen sets up no check
    // against an earlier state.
    if (!ready())
        return false;
    CartImporter importer(*this, m_copier);
    if (seen)
        importer.setSeenState(*seen);
    if (importer.Import(cart, file, flags, sourcePath, metadata))
        return true;
    return fail(importer.errorNumber(), importer.error());
}

// Gives the token that ImportAudioFile later accepts as seen. A caller shows the person the cart,
// keeps this text and passes it along, and commitImport refuses if the row's identity has changed.
// A cart without an entry gives an empty text, which matches as long as it stays empty.
QString DuzoRazAudio::CartState(const QString &cart)
{
    if (!ready() || !IsValidCartNumber(cart))
        return QString();
    HDItem row;
    bool found = false;
    QString identity;
    if (!m_catalogue->read(NormaliseCart(cart), row, &found, &identity) || !found)
        return QString();
    return identity;
}

// Builds the export beside its destination and renames it into place at the end, so an existing
// file there is replaced by a finished one or not at all.
bool DuzoRazAudio::ExportAudioFile(const QString &cart, const QString &destination, const audiofile::AudioFormat *format)
{
    if (!ready())
        return false;
    auto item = GetHDItem(cart, kLoadEverything);
    if (!item)
        return false;
    const QString source = AudioFileOf(cart);
    if (source.isEmpty())
        return fail(srCartEmpty, QStringLiteral("Cart %1 holds no audio").arg(item->Reference()));
    if (destination.trimmed().isEmpty() || QFileInfo(destination).isDir())
        return fail(srFile, QStringLiteral("'%1' cannot take the exported audio").arg(destination));
    const QFileInfo target(destination);
    // In the destination's folder, so the final rename stays within one file system, and with the
    // destination's suffix: exporting to "show.mp3" gives a temporary name ending in ".mp3".
    const QString temporaryPath =
        MakeStoreTemporary(target.absolutePath(), QStringLiteral("export"), QLatin1Char('.') + target.suffix());
    if (temporaryPath.isEmpty())
        return fail(srFile, QStringLiteral("'%1' cannot be written: no file can be made beside it").arg(destination));
    // Whatever way the export ends short of the rename, the new file goes.
    const auto leftover = qScopeGuard([&temporaryPath] { QFile::remove(temporaryPath); });
    QString error;
    if (m_copier->CopyAudioFile(source, temporaryPath, format, &error) != 0)
        return fail(srFile, QStringLiteral("Cart %1 could not be exported: %2").arg(item->Reference(), error));
    // Details that cannot be written make the export fail, unlike in commitImport, where the
    // failure is just traced. The scope guard then removes the unfinished file; after a successful
    // rename it finds nothing left to remove.
    if (!WriteCartFileDetails(temporaryPath, *item, &error))
        return fail(srFile, QStringLiteral("Cart %1 could not be exported: %2").arg(item->Reference(), error));
    if (!RenameOver(temporaryPath, destination))
        return fail(srFile, QStringLiteral("'%1' could not be replaced").arg(destination));
    return true;
}

bool DuzoRazAudio::ExportTransportFile(const QString &cart, const QString &destination, zipfile::ZipWriter &zip)
{
    if (!ready())
        return false;
    auto item = GetHDItem(cart, kLoadEverything);
    if (!item)
        return false;
    const QString source = AudioFileOf(item->Reference());
    if (source.isEmpty())
        return fail(srCartEmpty, QStringLiteral("Cart %1 holds no audio").arg(item->Reference()));
    if (destination.trimmed().isEmpty() || QFileInfo(destination).isDir())
        return fail(srFile, QStringLiteral("'%1' cannot take the transport file").arg(destination));
    // The same entry name goes into the archive and into the description, which is how the
    // description refers to its audio.
    const QString audioEntry = TransportAudioEntry(item->Reference(), source);
    // The writer belongs to the caller and may still hold entries of an earlier export.
    zip.Clear();
    zip.AddFile(audioEntry, source);
    zip.AddData(TransportDescriptionEntry(item->Reference()), TransportDescription(*item, audioEntry));
    if (zip.Write(destination))
        return true;
    // Cancelling is told apart from a real failure, so a caller need not show it as a file error.
    return fail(zip.ErrorCode() == zipfile::zeCancelled ? srCancelled : srFile,
                QStringLiteral("Cart %1 could not be exported as a transport file: %2")
                    .arg(item->Reference(), zip.ErrorText()));
}

// Marks or unmarks the cart's audio file. While the mark is set, GetHDItem and SaveHDItem do not
// repair the entry from the file, and writeFileDetails leaves the file alone.
bool DuzoRazAudio::MarkCartFileBeingEdited(const QString &cart, bool editing)
{
    if (!ready())
        return false;
    if (!m_marker.isSetUp())
        return fail(srNoMarker, QStringLiteral("No way of marking files being edited was given to the store"));
    if (!IsValidCartNumber(cart))
        return fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
    const QString normal = NormaliseCart(cart);
    const QString file = AudioFileOf(normal);
    if (file.isEmpty())
        return fail(srCartEmpty, QStringLiteral("Cart %1 has no audio file").arg(normal));
    if (editing)
        return m_marker.mark(file) || fail(srFile, QStringLiteral("'%1' could not be marked").arg(file));
    if (!m_marker.clear(file))
        return fail(srFile, QStringLiteral("'%1' could not be unmarked").arg(file));
    // Makes up for the details held back during editing. It has to follow the clearing of the
    // mark, since writeFileDetails passes over a marked file. The unmarking counts as successful
    // even if the details cannot be written.
    bool found = false;
    if (m_catalogue->exists(normal, &found) && found)
        writeFileDetails(normal);
    return true;
}

// Without a marker the answer is false, as it is for a cart without a file.
bool DuzoRazAudio::IsCartFileBeingEdited(const QString &cart) const
{
    if (!m_marker.isSetUp())
        return false;
    const QString file = AudioFileOf(cart);
    return !file.isEmpty() && m_marker.isMarked(file);
}

// --- Callbacks ---------------------------------------------------------------------------

bool DuzoRazAudio::RegisterCallback(IAudioCallback *callback, bool *result)
{
    // Needs an open store, since the folder path is the key. m_registered repeats what this object
    // has registered, so that moveRegistrations can take it along to another folder.
    const bool done = ready() && callback && CallbackRegistry::Register(storeKey(), callback);
    if (done)
        m_registered.append(callback);
    if (result)
        *result = done;
    return done;
}

bool DuzoRazAudio::UnregisterCallback(IAudioCallback *callback, bool *result)
{
    // Asks for the folder and not for an open catalogue, so a listener can still be taken out
    // after Close.
    const bool done = !m_folder.isEmpty() && CallbackRegistry::Unregister(storeKey(), callback);
    if (done)
        m_registered.removeOne(callback);
    if (result)
        *result = done;
    return done;
}

// Keeps listeners attached to this object when it opens a different folder. On the first Open
// there is no old folder, and reopening the same one leaves the registry as it is.
void DuzoRazAudio::moveRegistrations(const QString &from, const QString &to)
{
    if (from.isEmpty() || from == to)
        return;
    // The list is emptied first and filled again with those that could be moved, so it holds just
    // the callbacks registered under the new key.
    const QList<IAudioCallback *> registered = std::exchange(m_registered, {});
    for (IAudioCallback *callback : registered) {
        // One unregistered meanwhile through another object of the old store
        // is not brought back.
        if (CallbackRegistry::Unregister(from, callback) && CallbackRegistry::Register(to, callback))
            m_registered.append(callback);
    }
}

} // namespace audiostore
