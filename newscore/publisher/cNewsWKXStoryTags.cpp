// The story tags: cart and picture repeat blocks, then every tag of a story,
// each value escaped so that it can never add markup or a tag of its own.
#include "cNewsWKX.h"

#include "TemplateText.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/StoryTextFilter.h"

#include "text/HtmlToText.h"
#include "utility/GlobalUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/DirectoryTree.h"

#include <QFileInfo>
#include <QStringList>

namespace newscore {

namespace {

QString durationText(double seconds)
{
    return ql::formatSeconds(seconds, ql::tsLongDuration).trimmed();
}

// Pads with zeros to at least three digits, so 7 gives "007". A longer number is kept whole: 1000
// stays "1000".
QString threeDigits(int index)
{
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

} // namespace

// Looks the number up in the priority tree or the category tree and gives the description of the
// entry found. Without a database, a tree or a matching entry the number itself is the text, so an
// unknown 12 shows as "12" and the tag is not left blank.
QString cNewsWKX::CategoryText(int16_t number, bool priority) const
{
    if (m_newsDB) {
        const auto tree = priority ? m_newsDB->StoryPriorities() : m_newsDB->StoryCategories();
        if (tree) {
            if (const auto item = tree->FindItem(number))
                return item->Description();
        }
    }
    return QString::number(number);
}

// An empty destination name gives an empty file name. Otherwise m_publishAudioFormat must be set,
// as its file type supplies the extension; a base name "page" and cart 2 give "page-002." and that
// extension.
QString cNewsWKX::CartFileName(const QString &destinationName, int16_t cartIndex) const
{
    if (destinationName.isEmpty())
        return {};
    return TemplateText::BaseName(destinationName) + QLatin1Char('-') + threeDigits(cartIndex) + QLatin1Char('.') +
           audiofile::typeExtension(m_publishAudioFormat->FileType());
}

// Fills one story into a template text. Repeat blocks come first: this method calls itself on a
// block's body once per cart or picture, with that index set and the other at 0. The tags outside
// the blocks, and those the inner calls left alone, are then replaced in the joined text.
QString cNewsWKX::ReplaceStoryTags(const QString &prefix, const QString &text, const cNewsStory &story,
                                   const QString &link, int16_t cartIndex, int16_t imageIndex,
                                   const QString &destinationName, bool stripTags, Markup markup) const
{
    // The stem carries no closing ">"; each suffix below brings its own. That keeps tags with a
    // common beginning apart: "_BODY>" is not found inside "_BODYSHORT>", nor "_CARTNUMBERS>"
    // inside "_CARTNUMBERSLENGTHS>".
    const QString open = QStringLiteral("<WKX_") + prefix;
    // A text without tags returns before the story is asked for its carts. The test leaves the
    // prefix out, so a text that holds only other WKX tags still takes the whole pass.
    if (!text.contains(QLatin1String("<WKX_"), Qt::CaseInsensitive))
        return text;
    const bool xml = markup == Markup::Xml;
    // The list may be null, which counts as no carts. Code below reaches into it only within 1 to
    // numberCarts, or behind a null check of its own.
    audiostore::HDItemList *carts = story.HDItems();
    const int16_t numberCarts = carts ? carts->Count() : int16_t(0);
    const int16_t numberImages = story.NumberAttachedImages();

    // Repeat blocks, once per cart and once per picture.
    QString result = TemplateText::ExpandRepeatBlocks(
        text, open + QStringLiteral("_REPEATCARTS>"), QStringLiteral("</WKX_") + prefix + QStringLiteral("_REPEATCARTS>"),
        [&](const QString &body) {
            // Items count from 1. A story without carts gives an empty expansion, whatever the
            // body holds.
            QString expansion;
            for (int16_t i = 1; i <= numberCarts; ++i)
                expansion += ReplaceStoryTags(prefix, body, story, link, i, 0, destinationName, stripTags, markup);
            return expansion;
        });
    result = TemplateText::ExpandRepeatBlocks(
        result, open + QStringLiteral("_REPEATIMAGES>"),
        QStringLiteral("</WKX_") + prefix + QStringLiteral("_REPEATIMAGES>"), [&](const QString &body) {
            // Runs on the text the cart blocks left behind, with the cart index at 0, so cart tags
            // in the body stay for the caller. With a picture block inside a cart block, the call
            // for cart 2 first expands the pictures and then fills "_CART>" in each copy with cart
            // 2.
            QString expansion;
            for (int16_t i = 1; i <= numberImages; ++i)
                expansion += ReplaceStoryTags(prefix, body, story, link, 0, i, destinationName, stripTags, markup);
            return expansion;
        });
    result = ReplaceDateTimeTags(result);

    const auto tagOf = [&open](const char *suffix) { return open + QLatin1String(suffix); };
    // A plain value: escaped, then its line breaks as "<br>".
    const auto plain = [&](const char *suffix, const QString &value) {
        // Only the escaping and the replacing are saved when the tag is absent; the caller has
        // worked out the value by then.
        const QString tag = tagOf(suffix);
        if (result.contains(tag, Qt::CaseInsensitive))
            result = TemplateText::ReplaceTag(result, tag, TemplateText::EscapeValue(value, xml), true);
    };
    // Markup the page itself writes around escaped values.
    const auto marked = [&](const char *suffix, const QString &value) {
        // Nothing is escaped here. Each part of the value must have gone through EscapeValue
        // before, as the cart lists below do, or its text would enter the page as markup.
        result = TemplateText::ReplaceTag(result, tagOf(suffix), value, true);
    };
    // A story text: cleaned by the HTML text filter, or its escaped plain
    // text when tags are stripped.
    const auto body = [&](const char *suffix, const QString &html) {
        const QString tag = tagOf(suffix);
        if (!result.contains(tag, Qt::CaseInsensitive))
            return;
        // The filter runs only for a tag that is present, as it has a whole story text to go
        // through.
        const QString cleaned = StoryTextFilter::StoredText(html);
        // Escaping comes after the conversion to text, because reading the HTML can turn a
        // character reference back into a bare "<". Without stripTags the cleaned HTML goes in
        // with its markup, for an XML page too.
        const QString value =
            stripTags ? TemplateText::EscapeValue(qlGeneral::HtmlToText(cleaned), xml) : cleaned;
        result = TemplateText::ReplaceTag(result, tag, value, false);
    };

    body("_BODY>", story.Body());
    body("_BODYSHORT>", story.BodyShort());
    body("_WEBBODY>", story.WebBody());
    body("_WEBBODYSHORT>", story.WebBodyShort());
    plain("_REFERENCE>", QString::number(story.Reference()));
    plain("_GUID>", story.GUID());
    plain("_EXTERNALREFERENCE>", story.ExternalReference());
    plain("_TITLE>", story.Title());
    plain("_CATEGORY>", CategoryText(story.Category(), false));
    plain("_PRIORITY>", CategoryText(story.Priority(), true));
    plain("_CREATED>", story.CreatedString());
    plain("_LASTMODIFIED>", story.LastModifiedString());
    plain("_AUTHOR>", story.Author());
    plain("_CUT>", story.Cut());
    plain("_OUTCUE>", story.OutCue());
    plain("_WEBTITLE>", story.WebTitle());
    plain("_WEBSUBTITLE>", story.WebSubTitle());
    // A plain value, unlike the other bodies: markup in it would show as text.
    plain("_DABBODY>", story.DABBody());
    body("_NOTES>", story.Notes());
    plain("_NUMBERCARTS>", QString::number(numberCarts));

    // The lists walk every cart: only when the page asks for them.
    const bool wantNumbers = result.contains(tagOf("_CARTNUMBERS>"), Qt::CaseInsensitive);
    const bool wantLengths = result.contains(tagOf("_CARTLENGTHS>"), Qt::CaseInsensitive);
    const bool wantBoth = result.contains(tagOf("_CARTNUMBERSLENGTHS>"), Qt::CaseInsensitive);
    if (wantNumbers || wantLengths || wantBoth) {
        QStringList numbers, lengths, both;
        for (int16_t i = 1; i <= numberCarts; ++i) {
            const auto cart = carts->Item(i);
            // A cart that can't be had still takes its place with empty texts, so the three lists
            // stay in step: with the second of three missing, the numbers read "100, , 300".
            const QString number = cart ? TemplateText::EscapeValue(cart->Reference(), xml) : QString();
            const QString length = cart ? TemplateText::EscapeValue(durationText(cart->Extro(1)), xml) : QString();
            numbers << number;
            lengths << length;
            // The italics are the page's own markup around two escaped parts, which is why the
            // lists go through marked and not plain.
            both << number + QStringLiteral(" <I>(") + length + QStringLiteral(")</I>");
        }
        marked("_CARTNUMBERS>", numbers.join(QStringLiteral(", ")));
        marked("_CARTLENGTHS>", lengths.join(QStringLiteral(", ")));
        marked("_CARTNUMBERSLENGTHS>", both.join(QStringLiteral(", ")));
    }

    // Outside this range the single-cart tags are left standing in the text, not blanked. The
    // nested repeat blocks depend on that.
    if (cartIndex >= 1 && cartIndex <= numberCarts) {
        if (const auto cart = carts->Item(cartIndex)) {
            plain("_CARTNUMBER>", cart->Reference());
            plain("_CARTDESCRIPTION>", cart->Description());
            plain("_CARTBACKCOLOUR>", ql::globalUtility().HTMLColour(cart->BackColour()));
            plain("_CARTFORECOLOUR>", ql::globalUtility().HTMLColour(cart->ForeColour()));
            plain("_CARTLENGTH>", durationText(cart->Extro(1)));
            plain("_CART>", CartFileName(destinationName, cartIndex));
        }
    }

    // The count of the whole story, inside a repeat block as well, so a page can write "picture 2
    // of 5" from this tag and "_IMAGEINDEX>".
    plain("_NUMBERIMAGES>", QString::number(numberImages));
    if (imageIndex >= 1 && imageIndex <= numberImages) {
        const QString image = story.AttachedImageFullFileName(imageIndex);
        plain("_IMAGEINDEX>", QString::number(imageIndex));
        plain("_IMAGEFULLFILENAME>", image);
        plain("_IMAGEFILENAME>", QFileInfo(image).fileName());
        // Built to the same pattern as a cart's file name but with the picture's own extension:
        // "page" and picture 3 from a "jpg" file give "page-003.jpg". Cart 3 and picture 3 of a
        // page thus differ in the extension alone.
        plain("_IMAGE>", destinationName.isEmpty() ? QString()
                                                    : TemplateText::BaseName(destinationName) + QLatin1Char('-') +
                                                          threeDigits(imageIndex) + QLatin1Char('.') +
                                                          TemplateText::Extension(image));
    }

    plain("_AUDIODURATION>", durationText(carts ? carts->TotalDuration() : 0.0));
    plain("_READDURATION>", durationText(story.ReadDuration()));
    plain("_TOTALDURATION>", durationText(story.TotalDuration()));
    plain("_HREF>", link);
    return result;
}

} // namespace newscore
