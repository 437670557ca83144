// Type-ahead in an editable combo box: keys typed one after another complete
// the text from the first entry they begin, a key no entry follows is left
// to the combo, and completing can be switched off.

#include "widgets/ui/UserInterfaceUtility.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Types each key as a key handler would: the utility first, then the combo
// takes the keys handed back (replacing the selected part).
QString typeInto(QComboBox &combo, const QString &keys, bool complete, QList<int> *handedBack = nullptr)
{
    for (QChar key : keys) {
        const int back = ql::userInterfaceUtility().ComboTypeAhead(&combo, key.unicode(), complete);
        if (handedBack)
            *handedBack << back;
        if (back != 0)
            combo.lineEdit()->insert(QString(QChar(back)));
    }
    return combo.currentText();
}

} // namespace

TEST(ComboTypeAhead, CompletesFromTheFirstEntryTypedAndLeavesTheRestToTheCombo)
{
    struct Case {
        const char *keys;
        bool complete;
        const char *text;     // the combo's text afterwards
        const char *selected; // the completed part, selected
    };
    const Case cases[] = {
        {"1", true, "1 Studio Mic", " Studio Mic"},
        {"12", true, "12 Phone", " Phone"},
        {"4", true, "4", ""},           // no entry begins "4": the key is the combo's
        {"17", true, "17", ""},         // "1" completed, "7" replaces the completion
        {"s", true, "Studio", "tudio"}, // without regard to case
        {"1", false, "1", ""},
    };
    for (const Case &c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("<N/A>"), QStringLiteral("1 Studio Mic"), QStringLiteral("12 Phone"),
                        QStringLiteral("Studio")});
        combo.setEditText(QString());
        EXPECT_EQ(typeInto(combo, QString::fromLatin1(c.keys), c.complete), QString::fromLatin1(c.text)) << c.keys;
        EXPECT_EQ(combo.lineEdit()->selectedText(), QString::fromLatin1(c.selected)) << c.keys;
    }
}

TEST(ComboTypeAhead, HandsBackZeroOnlyWhenItPlacedTheText)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("1 Studio Mic"), QStringLiteral("2 Phone")});
    combo.setEditText(QString());
    QList<int> back;
    typeInto(combo, QStringLiteral("2x"), true, &back);
    EXPECT_EQ(back, (QList<int>{0, int('x')}));
    // Control keys (backspace) always go to the combo.
    EXPECT_EQ(ql::userInterfaceUtility().ComboTypeAhead(&combo, 8, true), 8);
    EXPECT_EQ(ql::userInterfaceUtility().ComboTypeAhead(nullptr, int('1'), true), int('1'));
}
