#include "StoryToolbar.h"

#include <QStringList>

namespace desk::StoryToolbar {

namespace {

ButtonSpec button(const char *key, const char *tag, const char *tooltip, const char *picture = nullptr,
                  bool describe = false, Style style = Style::Button)
{
    ButtonSpec spec;
    spec.key = QString::fromLatin1(key);
    spec.style = style;
    spec.tag = QString::fromLatin1(tag);
    spec.tooltip = QString::fromLatin1(tooltip);
    spec.description = describe ? spec.tooltip : QString();
    spec.picture = picture ? QString::fromLatin1(picture) : spec.key;
    return spec;
}

ButtonSpec separator(const char *key = "")
{
    ButtonSpec spec;
    spec.key = QString::fromLatin1(key);
    spec.style = Style::Separator;
    return spec;
}

QList<ButtonSpec> makeButtons()
{
    const char *edit = "edit";
    QList<ButtonSpec> list;
    list << button("new", "", "Clear this Story");
    list << button("save", edit, "Save", nullptr, true);
    list << separator("printsep");
    list << button("print", edit, "Print", nullptr, true);
    list << separator("undosep");
    ButtonSpec undo = button("undo", edit, "Undo last edit");
    undo.description = QStringLiteral("Undo");
    list << undo;
    list << button("redo", "", "Redo last edit");
    list << separator();
    list << button("cut", edit, "Cut", nullptr, true) << button("copy", edit, "Copy", nullptr, true)
         << button("paste", edit, "Paste", nullptr, true) << button("delete", edit, "Delete", nullptr, true);
    list << separator();
    ButtonSpec font = button("font", edit, "Font", nullptr, true, Style::DropDown);
    for (int size = 1; size <= 7; ++size)
        font.menu << qMakePair(QStringLiteral("fontsize%1").arg(size), QStringLiteral("Size %1").arg(size));
    list << font;
    ButtonSpec reset = button("resetfont", edit, "Reset font to the default", "deletefont", false, Style::DropDown);
    reset.menu << qMakePair(QStringLiteral("resetfontforce"),
                            QStringLiteral("Remove ALL formatting to reset to plain text"));
    list << reset;
    list << button("bold", edit, "Bold", nullptr, true) << button("italic", edit, "Italic", nullptr, true)
         << button("underline", edit, "Underline", nullptr, true)
         << button("strikethrough", edit, "Strike-Through", nullptr, true);
    list << separator();
    list << button("bulletlist", edit, "Bullet points", "bullets");
    list << separator("hyperlinksep");
    list << button("hyperlink", edit, "Insert/Change Hyperlink");
    list << separator("internetsep");
    list << button("internet", "", "Publish this Story to a Website", "internetarrows");
    list << separator("spellsep");
    list << button("spell", "", "Check the spelling of the Story");
    list << separator("helpsep");
    ButtonSpec help = button("help", "", "Help!");
    help.description = QStringLiteral("Help");
    list << help;
    list << separator("padlocksep");
    list << button("locked", "", "Lock this story", "padlock", false, Style::Check);
    list << separator("socialsep");
    list << button("twitter", "", "Post to Twitter") << button("facebook", "", "Post to Facebook")
         << button("audioboom", "", "Post to audioBoom", "audioboo");
    list << separator("cmssep");
    list << button("cms", "", "Post to Ektron CMS", "ektron");
    list << separator("speaksep");
    list << button("speak", "", "Preview the Story using Text To Speech", "mic");
    return list;
}

} // namespace

const QList<ButtonSpec> &Buttons()
{
    static const QList<ButtonSpec> buttons = makeButtons();
    return buttons;
}

const QStringList &PictureKeys()
{
    static const QStringList keys = {
        QStringLiteral("copy"),      QStringLiteral("cut"),           QStringLiteral("delete"),
        QStringLiteral("help"),      QStringLiteral("paste"),         QStringLiteral("print"),
        QStringLiteral("redo"),      QStringLiteral("save"),          QStringLiteral("undo"),
        QStringLiteral("new"),       QStringLiteral("bold"),          QStringLiteral("italic"),
        QStringLiteral("strikethrough"), QStringLiteral("underline"), QStringLiteral("font"),
        QStringLiteral("bullets"),   QStringLiteral("internet"),      QStringLiteral("hyperlink"),
        QStringLiteral("deletefont"), QStringLiteral("spell"),        QStringLiteral("down"),
        QStringLiteral("magnify"),   QStringLiteral("reduce"),        QStringLiteral("zoomall"),
        QStringLiteral("left"),      QStringLiteral("right"),         QStringLiteral("zoomtofit"),
        QStringLiteral("padlock"),   QStringLiteral("twitterOld"),    QStringLiteral("twitter"),
        QStringLiteral("ektron"),    QStringLiteral("mic"),           QStringLiteral("internetarrows"),
        QStringLiteral("audioboo"),  QStringLiteral("facebook"),
    };
    return keys;
}

} // namespace desk::StoryToolbar
