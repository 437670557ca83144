// Timing points that come from outside the store: a transport file's
// description and the details text a WAV file carries. A value that is no
// finite number, or lies outside the audio, never reaches the cart; a trace
// line names the file and the field.

#include "AudioFixtures.h"
#include "StoreTestSupport.h"

#include "audiostore/CartField.h"
#include "audiostore/CartImporter.h"
#include "audiostore/OutsideTiming.h"
#include "audiostore/WavChunks.h"

#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

#include <cmath>
#include <limits>

namespace {

using namespace audiostore;
using F = CartField;

TEST(OutsideTiming, RealsAreFiniteNumbersOnly)
{
    const CartFieldInfo &info = CartFieldInfoOf(F::IntroEnd1);
    const QVariant cases[] = {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
                              QStringLiteral("1e39"), QStringLiteral("NaN"), QStringLiteral("twelve"),
                              QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(1e300)};
    for (const QVariant &value : cases) {
        float real = 7.0f;
        EXPECT_FALSE(FiniteReal(value, &real)) << value.toString().toStdString();
        EXPECT_EQ(CartFieldValue(info, value).toFloat(), 0.0f) << value.toString().toStdString();
    }
    EXPECT_EQ(CartFieldValue(info, QStringLiteral(" 2.5 ")).toFloat(), 2.5f);
    EXPECT_EQ(CartFieldValue(info, QStringLiteral("1e30")).toFloat(), 1e30f) << "finite, fitted later";
    // The largest floats' own texts read back as themselves.
    for (const float largest : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        const QString text = CartFieldText(info, largest);
        EXPECT_EQ(CartFieldValue(info, text).toFloat(), largest) << text.toStdString();
    }
}

// Every timing point of every detail set and the loop: finite, and within
// the audio (or set 2's and 3's empty audio end).
void expectWithin(const HDItem &item, float length)
{
    for (const CartFieldInfo &info : CartFields()) {
        if (!IsTimingPoint(info.field))
            continue;
        const float value = item.value(info.field).toFloat();
        const bool emptyEnd = (info.field == F::AudioEnd2 || info.field == F::AudioEnd3) && value == -1.0f;
        EXPECT_TRUE(std::isfinite(value) && ((value >= 0.0f && value <= length) || emptyEnd))
            << info.column.toString().toStdString() << " = " << value;
    }
}

class OutsideTimingTest : public storetest::StoreTest {
protected:
    // A tone whose cart chunk's details text names the field alone.
    QString wavCarrying(const QString &name, const QString &field, const QString &value)
    {
        const QString path = toneFile(name, int(audiotest::Kind::Wav));
        const QByteArray text = QStringLiteral("QuenlowCartDetails=1\r\nTitle=Carried\r\n%1=%2\r\n").arg(field, value).toUtf8();
        QString error;
        EXPECT_TRUE(RewriteWavChunks(path, {{"cart", QByteArray(2048, '\0') + text}}, &error)) << error.toStdString();
        return path;
    }
    // A transport package whose description's details name the field alone;
    // its audio carries no details.
    QString packageCarrying(const QString &name, const QString &field, const QString &value)
    {
        const QString description =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orvella version=\"1\"><link>"
                           "<cart>00099</cart><audiofile>carried.wav</audiofile><details><Title>Carried</Title>"
                           "<%1>%2</%1></details></link></orvella>")
                .arg(field, value);
        zipfile::ZipWriter writer;
        writer.AddFile(QStringLiteral("carried.wav"), toneFile(name + QStringLiteral(".wav"), int(audiotest::Kind::Wav)));
        writer.AddData(QStringLiteral("00099.XML"), description.toUtf8());
        const QString package = folder() + QLatin1Char('/') + name + QStringLiteral(".zip");
        EXPECT_TRUE(writer.Write(package)) << writer.ErrorText().toStdString();
        return package;
    }
    // The store outlives this fixture's members: it stops tracing first.
    void TearDown() override
    {
        store.setTraceWriter({});
        storetest::StoreTest::TearDown();
    }
    QStringList traced;
};

TEST_P(OutsideTimingTest, AValueThatIsNoFiniteNumberOrLiesOutsideTheAudioIsLeftOutAndTraced)
{
    store.setTraceWriter([this](const QString &line) { traced << line; });
    struct Case {
        F field;
        const char *value;
        float expected; // what the cart holds: -2 the length (set 1's audio end and extro)
    };
    constexpr float kLength = -2.0f;
    const Case cases[] = {
        {F::AudioStart1, "nan", 0.0f},   {F::AudioEnd1, "inf", kLength}, {F::IntroStart1, "-inf", 0.0f},
        {F::IntroMid1, "1e30", 0.0f},    {F::IntroEnd1, "-5", 0.0f},     {F::HookStart1, "NaN", 0.0f},
        {F::HookEnd1, "1e30", 0.0f},     {F::Extro1, "inf", kLength},    {F::AudioStart2, "1e30", 0.0f},
        {F::AudioEnd2, "-inf", -1.0f},   {F::IntroEnd2, "nan", 0.0f},    {F::Extro2, "-5", 0.0f},
        {F::HookStart3, "inf", 0.0f},    {F::HookEnd3, "-5", 0.0f},      {F::AudioEnd3, "1e30", -1.0f},
        {F::LoopStart, "1e9", 0.0f},     {F::LoopEnd, "nan", 0.0f},      {F::LoopEnd, "-0.5", 0.0f},
        // Values inside the audio arrive as sent.
        {F::IntroEnd2, "0.25", 0.25f},   {F::LoopStart, "0.5", 0.5f},    {F::HookEnd3, "0.75", 0.75f},
    };
    int cart = 100;
    for (const bool transport : {false, true}) {
        for (const Case &c : cases) {
            const QString field = CartFieldInfoOf(c.field).column.toString();
            const QString name = QStringLiteral("%1-%2-%3").arg(transport ? "package" : "wav").arg(cart).arg(field);
            SCOPED_TRACE((name + QStringLiteral(" = ") + QString::fromLatin1(c.value)).toStdString());
            const QString number = QString::number(++cart);
            traced.clear();
            QString source;
            if (transport) {
                source = packageCarrying(name, field, QString::fromLatin1(c.value));
                zipfile::ZipReader reader;
                ASSERT_TRUE(store.ImportTransportFile(number, source, reader, 0)) << store.LastError().toStdString();
            } else {
                source = wavCarrying(name + QStringLiteral(".wav"), field, QString::fromLatin1(c.value));
                ASSERT_TRUE(store.ImportAudioFile(number, source, kImportNewAudio)) << store.LastError().toStdString();
            }
            const auto item = store.GetHDItem(number, kLoadEverything);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->Title(), QStringLiteral("Carried")) << "the other details came";
            const float length = item->Length();
            EXPECT_NEAR(length, 1.0f, 0.01f);
            const float expected = c.expected == kLength ? length : c.expected;
            EXPECT_FLOAT_EQ(item->value(c.field).toFloat(), expected);
            expectWithin(*item, length);
            const bool kept = c.expected > 0.0f;
            const QString fileName = QFileInfo(source).fileName();
            const auto names = [&](const QString &line) { return line.contains(fileName) && line.contains(field); };
            EXPECT_EQ(std::any_of(traced.begin(), traced.end(), names), !kept) << traced.join('\n').toStdString();
        }
    }
}

NEWSROOM_ON_BOTH_ENGINES(OutsideTimingTest);

TEST(OutsideTiming, MetadataPairsAreReadAndFittedAsFilesAre)
{
    QStringList traced;
    const OutsideTiming timing(QStringLiteral("list.csv"), [&](const QString &line) { traced << line; });
    HDItem item;
    CartImporter::ApplyMetadata(item, QStringLiteral("IntroEnd1=nan HookEnd2=0.5 LoopEnd=inf AudioStart3=70"), timing);
    CartImporter::FitTiming(item, 60.0f, timing);
    EXPECT_EQ(item.IntroEnd(1), 0.0f);
    EXPECT_EQ(item.HookEnd(2), 0.5f);
    EXPECT_EQ(item.LoopEnd(), 0.0f);
    EXPECT_EQ(item.AudioStart(3), 0.0f);
    EXPECT_EQ(item.AudioEnd(1), 60.0f);
    EXPECT_EQ(traced.size(), 3) << traced.join('\n').toStdString();
    for (const QString &line : traced)
        EXPECT_TRUE(line.contains(QLatin1String("list.csv"))) << line.toStdString();
    expectWithin(item, 60.0f);
}

} // namespace
