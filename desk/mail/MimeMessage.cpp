/*
 * Turns an EmailMessage into MIME text and back through a tree of GMime objects, and takes address
 * texts apart or writes them with the same library. Writing fills the headers, hangs the body and
 * attachments into the tree and prints it; reading parses the text, copies the headers and sorts
 * the parts into text body, HTML body or attachments. GMime objects are reference counted: a
 * container takes its own reference to what is added, so the creator still has to drop its own.
 * The functions outside the unnamed namespace start GMime first, and the helpers rely on that.
 */
#include "MimeMessage.h"

// GLib names a member "signals", which Qt's keyword would turn into "public".
#undef signals
#include <gmime/gmime.h>

#include <mutex>

namespace desk {

namespace {

void ensureGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one reference of a GObject.
template <class T> class Ref {
public:
    // Takes over the caller's reference without adding one; a borrowed pointer, such as
    // g_mime_part_get_content returns, must not go in here, or it would be released once too
    // often.
    explicit Ref(T *object = nullptr) : m_object(object) {}
    ~Ref()
    {
        if (m_object)
            g_object_unref(m_object);
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object;
};

struct GFreeText {
    explicit GFreeText(char *text) : text(text) {}
    ~GFreeText() { g_free(text); }
    char *text;
};

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The message lends out its own list for the type and the parsed addresses are appended to it, so
// the temporary list is released afterwards. Blank text and text GMime cannot parse add no
// address.
void addAddresses(GMimeMessage *message, GMimeAddressType type, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    InternetAddressList *parsed = internet_address_list_parse(nullptr, utf8(text).constData());
    if (!parsed)
        return;
    internet_address_list_append(g_mime_message_get_addresses(message, type), parsed);
    g_object_unref(parsed);
}

GMimeObject *textPart(const char *subtype, const QString &text)
{
    GMimeTextPart *part = g_mime_text_part_new_with_subtype(subtype);
    g_mime_text_part_set_text(part, utf8(text).constData());
    return GMIME_OBJECT(part);
}

GMimeObject *attachmentPart(const EmailAttachment &attachment)
{
    // Two non-empty halves are needed: application/pdf passes, while pdf, text/ and a/b/c all
    // become application/octet-stream.
    const QStringList type = attachment.ContentType.split(QLatin1Char('/'));
    const bool valid = type.size() == 2 && !type[0].isEmpty() && !type[1].isEmpty();
    GMimePart *part = g_mime_part_new_with_type(valid ? type[0].toLatin1().constData() : "application",
                                                valid ? type[1].toLatin1().constData() : "octet-stream");
    g_mime_part_set_filename(part, utf8(attachment.FileName).constData());
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(attachment.Data.constData(), attachment.Data.size()));
    // DEFAULT says the stream holds the plain bytes; the base64 set below is how they are encoded
    // when the message is written.
    Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

// Returns a reference the caller owns. With both bodies, plain comes before HTML because readers
// of multipart/alternative prefer the last form they can show; with neither, an empty plain part
// stands as the body.
GMimeObject *bodyOf(const EmailMessage &message)
{
    const bool text = !message.TextBody.isEmpty();
    const bool html = !message.HTMLBody.isEmpty();
    if (text && html) {
        GMimeMultipart *alternative = g_mime_multipart_new_with_subtype("alternative");
        Ref<GMimeObject> plain(textPart("plain", message.TextBody));
        Ref<GMimeObject> rich(textPart("html", message.HTMLBody));
        g_mime_multipart_add(alternative, plain.get());
        g_mime_multipart_add(alternative, rich.get());
        return GMIME_OBJECT(alternative);
    }
    return html ? textPart("html", message.HTMLBody) : textPart("plain", message.TextBody);
}

// A null text means g_convert failed, on an unknown character set or on bytes that are not valid
// in it; decodeText then goes on to its other readings.
QString fromCharset(const QByteArray &bytes, const char *charset)
{
    gsize written = 0;
    char *converted = g_convert(bytes.constData(), bytes.size(), "UTF-8", charset, nullptr, &written, nullptr);
    if (!converted)
        return QString();
    QString text = QString::fromUtf8(converted, qsizetype(written));
    g_free(converted);
    return text;
}

// Text in its declared character set; without one (or when the declared
// UTF-8 or ASCII is not what the bytes are), UTF-8 when valid, else ISO-8859-9.
QString decodeText(const QByteArray &bytes, const char *charset)
{
    const QByteArray declared = QByteArray(charset ? charset : "").toLower();
    const bool utf8Family = declared.isEmpty() || declared == "utf-8" || declared == "utf8" ||
                            declared == "us-ascii" || declared == "ascii";
    if (!utf8Family) {
        const QString text = fromCharset(bytes, charset);
        if (!text.isNull() || bytes.isEmpty())
            return text;
    }
    // ISO-8859-9 gives some character for practically any byte, so UTF-8 has to be tested first.
    // The single byte FE is not valid UTF-8 and becomes ş; the bytes C5 9F pass the test and
    // become the same letter.
    if (g_utf8_validate(bytes.constData(), bytes.size(), nullptr))
        return QString::fromUtf8(bytes);
    return fromCharset(bytes, "ISO-8859-9");
}

QString decodeHeader(const char *text)
{
    // The parser has already turned encoded words and 8-bit headers into UTF-8.
    return text ? QString::fromUtf8(text) : QString();
}

QString addressesOf(GMimeMessage *message, GMimeAddressType type)
{
    InternetAddressList *list = g_mime_message_get_addresses(message, type);
    if (!list || internet_address_list_length(list) == 0)
        return QString();
    // FALSE leaves names unencoded, so the field holds readable text; ToMime has them encoded
    // again when it writes the header.
    GFreeText text(internet_address_list_to_string(list, nullptr, FALSE));
    return decodeHeader(text.text);
}

QByteArray contentOf(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return QByteArray();
    Ref<GMimeStream> memory(g_mime_stream_mem_new());
    // Writing the wrapper out undoes the transfer encoding, so base64 content arrives as the
    // original bytes. The byte array belongs to the stream, hence the copy before the stream is
    // released.
    g_mime_data_wrapper_write_to_stream(content, memory.get());
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
}

// State of one walk over the parts. The flags, not the texts, record that a body was found, so an
// empty first text part still counts and a later one becomes an attachment.
struct PartWalk {
    EmailMessage *message;
    bool haveText = false;
    bool haveHtml = false;
};

void visitPart(GMimeObject *, GMimeObject *object, gpointer data)
{
    auto *walk = static_cast<PartWalk *>(data);
    if (!GMIME_IS_PART(object))
        return;
    GMimePart *part = GMIME_PART(object);
    GMimeContentType *type = g_mime_object_get_content_type(object);
    // A file name is enough to make a part an attachment, so a named text/plain part does not end
    // up as the body.
    const bool attached = g_mime_part_is_attachment(part) || g_mime_part_get_filename(part);
    const bool plain = g_mime_content_type_is_type(type, "text", "plain");
    const bool html = g_mime_content_type_is_type(type, "text", "html");
    const QByteArray bytes = contentOf(part);
    if (!attached && plain && !walk->haveText) {
        walk->message->TextBody = decodeText(bytes, g_mime_object_get_content_type_parameter(object, "charset"));
        walk->haveText = true;
    } else if (!attached && html && !walk->haveHtml) {
        walk->message->HTMLBody = decodeText(bytes, g_mime_object_get_content_type_parameter(object, "charset"));
        walk->haveHtml = true;
    } else {
        // Whatever is left lands here with its bytes in their own character set: a message of two
        // unnamed text/plain parts and an image gives one TextBody and two attachments.
        EmailAttachment attachment;
        const char *name = g_mime_part_get_filename(part);
        attachment.FileName = name ? QString::fromUtf8(name) : QStringLiteral("attachment");
        attachment.ContentType = QStringLiteral("%1/%2").arg(
            QString::fromLatin1(g_mime_content_type_get_media_type(type)).toLower(),
            QString::fromLatin1(g_mime_content_type_get_media_subtype(type)).toLower());
        attachment.Data = bytes;
        walk->message->Attachments.append(attachment);
    }
}

// Groups are followed into their members, in order and at any depth: a group of a and b followed
// by c gives a, b, c.
void collectMailboxes(InternetAddressList *list, QStringList *addresses)
{
    const int count = list ? internet_address_list_length(list) : 0;
    for (int i = 0; i < count; ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const QString mailbox = QString::fromUtf8(
                internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
            if (!mailbox.trimmed().isEmpty())
                addresses->append(mailbox.trimmed());
        } else if (INTERNET_ADDRESS_IS_GROUP(address)) {
            collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), addresses);
        }
    }
}

} // namespace

QByteArray ToMime(const EmailMessage &message, MimeUse use)
{
    ensureGMime();
    Ref<GMimeMessage> mime(g_mime_message_new(TRUE));
    addAddresses(mime.get(), GMIME_ADDRESS_TYPE_FROM, message.From);
    addAddresses(mime.get(), GMIME_ADDRESS_TYPE_TO, message.To);
    addAddresses(mime.get(), GMIME_ADDRESS_TYPE_CC, message.Cc);
    // Without a Bcc header the hidden recipients are still served, since SendEmail puts them in
    // the list of recipients given to the server.
    if (use == MimeUse::Keep)
        addAddresses(mime.get(), GMIME_ADDRESS_TYPE_BCC, message.Bcc);
    g_mime_message_set_subject(mime.get(), utf8(message.Subject).constData(), "utf-8");
    // The date is the moment of writing: EmailMessage keeps none, so a message loaded and saved
    // again gets a new one.
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(mime.get(), now);
    g_date_time_unref(now);

    Ref<GMimeObject> body(bodyOf(message));
    if (message.Attachments.isEmpty()) {
        g_mime_message_set_mime_part(mime.get(), body.get());
    } else {
        // The body goes in first, so it is the first part visitPart meets when the text is read
        // back.
        Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), body.get());
        for (const EmailAttachment &attachment : message.Attachments) {
            Ref<GMimeObject> part(attachmentPart(attachment));
            g_mime_multipart_add(mixed.get(), part.get());
        }
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(mixed.get()));
    }

    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(
        options, use == MimeUse::Send ? GMIME_NEWLINE_FORMAT_DOS : GMIME_NEWLINE_FORMAT_UNIX);
    GFreeText text(g_mime_object_to_string(GMIME_OBJECT(mime.get()), options));
    g_mime_format_options_free(options);
    return QByteArray(text.text ? text.text : "");
}

bool FromMime(const QByteArray &mime, EmailMessage *message)
{
    ensureGMime();
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(mime.constData(), mime.size()));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GMimeParserOptions *options = g_mime_parser_options_new();
    // Tried in this order for 8-bit header bytes without a declared character set; UTF-8 stands
    // first for the same reason as in decodeText. The null ends the list.
    const char *fallback[] = {"utf-8", "iso-8859-9", nullptr};
    g_mime_parser_options_set_fallback_charsets(options, fallback);
    Ref<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options));
    g_mime_parser_options_free(options);
    if (!parsed || !g_mime_message_get_mime_part(parsed.get()))
        return false;

    EmailMessage result;
    result.From = addressesOf(parsed.get(), GMIME_ADDRESS_TYPE_FROM);
    result.To = addressesOf(parsed.get(), GMIME_ADDRESS_TYPE_TO);
    result.Cc = addressesOf(parsed.get(), GMIME_ADDRESS_TYPE_CC);
    result.Bcc = addressesOf(parsed.get(), GMIME_ADDRESS_TYPE_BCC);
    result.Subject = decodeHeader(g_mime_message_get_subject(parsed.get()));
    PartWalk walk{&result};
    // Parts come in document order, which is what makes the first plain and the first HTML part
    // the bodies.
    g_mime_message_foreach(parsed.get(), visitPart, &walk);
    *message = result;
    return true;
}

// Order and duplicates are kept. Blank and unparsable text both give an empty list, which
// SendEmail takes as a missing sender or recipient when it comes from From or To.
QStringList MailboxAddresses(const QString &addresses)
{
    ensureGMime();
    QStringList result;
    if (addresses.trimmed().isEmpty())
        return result;
    InternetAddressList *list = internet_address_list_parse(nullptr, utf8(addresses).constData());
    if (!list)
        return result;
    collectMailboxes(list, &result);
    g_object_unref(list);
    return result;
}

QString MailboxText(const QString &name, const QString &address)
{
    ensureGMime();
    InternetAddress *mailbox =
        internet_address_mailbox_new(utf8(name.trimmed()).constData(), utf8(address.trimmed()).constData());
    // Not encoded: the text goes back through the parser, and the message
    // writer encodes the name when it writes the header.
    GFreeText text(internet_address_to_string(mailbox, nullptr, FALSE));
    g_object_unref(mailbox);
    return QString::fromUtf8(text.text);
}

} // namespace desk
