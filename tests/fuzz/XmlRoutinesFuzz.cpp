// The XML routines and the cart details text. Three halves, chosen by the
// first byte:
// - values made from the input, written with AddElementIfNotDefault, saved
//   and loaded: each reads back as written, or was refused (a NUL, which XML
//   cannot hold) and is absent;
// - a cart's details with text fields, log entries and commands made from the
//   input: the details text read back into a new item writes the same text;
// - any bytes as an XML file and as a details text: loading and reading
//   attributes through any XPath, and reading details, never fail harder
//   than with a result.

#include "FuzzSupport.h"

#include "audiostore/CartField.h"
#include "audiostore/DetailsText.h"
#include "audiostore/HDItem.h"
#include "audiostore/TimingPointAction.h"
#include "lists/XmlRoutines.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString textFrom(FuzzedDataProvider &input, size_t most)
{
    const std::string raw = input.ConsumeRandomLengthString(most);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

void xmlValues(FuzzedDataProvider &input)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Values");
    QStringList written;
    while (input.remaining_bytes() > 0 && written.size() < 16) {
        const QString value = textFrom(input, 40);
        const QString defaultValue = input.ConsumeBool() ? QString() : QStringLiteral("0");
        const bool added = bool(ql::AddElementIfNotDefault(root, QStringLiteral("V"), value, defaultValue));
        FUZZ_CHECK(added == (value != defaultValue && !value.contains(QChar(0))),
                   QStringLiteral("added %1 for '%2'").arg(added).arg(value));
        if (added)
            written.append(value);
    }
    const QString path = fuzzing::scratchFolder() + QStringLiteral("/values.xml");
    QString error;
    FUZZ_CHECK(ql::SaveXmlFile(doc, path, error), error);
    pugi::xml_document read;
    FUZZ_CHECK(ql::LoadXmlFile(path, read, error), error + '\n' + QString::fromUtf8(fuzzing::readFile(path)));
    QStringList back;
    for (const pugi::xml_node node : read.child("Values").children("V"))
        back.append(QString::fromUtf8(node.text().get()));
    FUZZ_CHECK(back == written, QStringLiteral("wrote [%1] read [%2]").arg(written.join(u'|'), back.join(u'|')));
}

void detailsText(FuzzedDataProvider &input)
{
    audiostore::HDItem item;
    for (const audiostore::CartFieldInfo &info : audiostore::CartFields()) {
        if (input.remaining_bytes() == 0)
            break;
        if (!input.ConsumeBool())
            continue;
        switch (info.kind) {
        case audiostore::CartValueKind::Text:
            item.setValue(info.field, textFrom(input, 40));
            break;
        case audiostore::CartValueKind::Integer:
            item.setValue(info.field, input.ConsumeIntegral<int32_t>());
            break;
        case audiostore::CartValueKind::Real:
            item.setValue(info.field, input.ConsumeFloatingPoint<float>());
            break;
        case audiostore::CartValueKind::Boolean:
            item.setValue(info.field, input.ConsumeBool());
            break;
        }
    }
    for (int n = input.ConsumeIntegralInRange<int>(0, 3); n > 0; --n)
        item.AddLogEntry(QDateTime::fromMSecsSinceEpoch(input.ConsumeIntegralInRange<qint64>(0, 4102444800000LL),
                                                        Qt::UTC),
                         textFrom(input, 30));
    for (int n = input.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
        const auto action = item.Action(static_cast<audiostore::ActionPoint>(
                                            input.ConsumeIntegralInRange<int>(0, audiostore::kTimingPointCount - 1)),
                                        input.ConsumeIntegralInRange<int>(1, 3));
        action->setHardwareLine(input.ConsumeIntegral<int16_t>());
        action->setHardwareType(input.ConsumeIntegral<int16_t>());
        action->setCommand(textFrom(input, 30));
    }
    const QString text = audiostore::DetailsToText(item);
    audiostore::HDItem back;
    FUZZ_CHECK(audiostore::DetailsFromText(text, back), QStringLiteral("its own text is refused:\n") + text);
    const QString again = audiostore::DetailsToText(back);
    FUZZ_CHECK(again == text, QStringLiteral("written:\n%1\nread back and written:\n%2").arg(text, again));
}

void anyBytes(const QByteArray &bytes)
{
    const qsizetype cut = bytes.indexOf('\n');
    const QString xpath = QString::fromUtf8(bytes.left(cut < 0 ? 0 : cut));
    const QString path = fuzzing::writeScratchFile(QStringLiteral("any.xml"), bytes.mid(cut + 1));
    pugi::xml_document doc;
    QString error;
    if (ql::LoadXmlFile(path, doc, error))
        ql::GetChildNodeAttribute(doc, xpath, QStringLiteral("name"));
    else
        FUZZ_CHECK(!error.isEmpty() && !doc.first_child(), QStringLiteral("a refused file left a document"));
    audiostore::HDItem item;
    audiostore::DetailsFromText(QString::fromUtf8(bytes), item);
    audiostore::DetailsToText(item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    if (mode < 86) {
        xmlValues(input);
    } else if (mode < 172) {
        detailsText(input);
    } else {
        const std::string rest = input.ConsumeRemainingBytesAsString();
        anyBytes(QByteArray::fromStdString(rest));
    }
    return 0;
}
