/*
 * Asks the user what to do with one word that a spelling check has stopped at, and gives the
 * answer back as a SpellDecision. DecideSpelling hands the question to the installed decider if
 * there is one, and otherwise shows a modal dialog over the active window. The dialog's
 * constructor fills the controls from the question and connects every button to decide, which
 * records the action with the text and closes the dialog. DecideSpelling reads that record once
 * exec has returned.
 */
#include "WSpellDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace desk {

namespace {

// The function-local static is built on first use, so a decider can be set at any time, even while
// other statics are being initialised.
SpellDecider &installedDecider()
{
    static SpellDecider decider;
    return decider;
}

QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so the focused one would take Enter. With that
    // off, Enter stays with cmdChange, the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Returns the earlier decider so that a caller can put it back. Setting an empty one brings the
// dialog back.
SpellDecider SetSpellDecider(SpellDecider decider)
{
    SpellDecider previous = std::move(installedDecider());
    installedDecider() = std::move(decider);
    return previous;
}

SpellDecision DecideSpelling(const SpellQuestion &question)
{
    if (installedDecider())
        return installedDecider()(question);
    // The window it belongs to may be closed while it waits, taking the
    // dialog with it: that is a Cancel.
    const QPointer<WSpellDialog> dialog = new WSpellDialog(question, QApplication::activeWindow());
    dialog->exec();
    if (!dialog)
        return {};
    // The decision is a member of the dialog, so it has to be copied out before the dialog is
    // deleted.
    const SpellDecision decision = dialog->decision();
    delete dialog.data();
    return decision;
}

WSpellDialog::WSpellDialog(const SpellQuestion &question, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WSpellDialog"));
    setWindowTitle(QStringLiteral("Check Spelling"));
    auto *grid = new QGridLayout(this);

    lblNotFound = new QLabel(question.repeated ? QStringLiteral("Repeated word:") : QStringLiteral("Not in dictionary:"),
                             this);
    grid->addWidget(lblNotFound, 0, 0, 1, 2);
    txtSentence = new QTextBrowser(this);
    txtSentence->setObjectName(QStringLiteral("txtSentence"));
    const QString before = question.sentence.left(question.wordInSentence);
    const QString after = question.sentence.mid(question.wordInSentence + question.word.size());
    // The three parts are escaped one by one, so a < or & in the text shows as itself while the
    // markup around the word still works.
    txtSentence->setHtml(before.toHtmlEscaped() + QStringLiteral("<b><font color=\"#c00000\">") +
                         question.word.toHtmlEscaped() + QStringLiteral("</font></b>") + after.toHtmlEscaped());
    txtSentence->setFixedHeight(txtSentence->fontMetrics().lineSpacing() * 4 + 12);
    grid->addWidget(txtSentence, 1, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 2, 0, 1, 2);
    txtChangeTo = new QLineEdit(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    grid->addWidget(txtChangeTo, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 4, 0);
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    lstSuggestions->addItems(question.suggestions);
    grid->addWidget(lstSuggestions, 5, 0, 3, 1);

    cmdIgnore = button(this, QStringLiteral("&Ignore"), "cmdIgnore");
    cmdIgnoreAll = button(this, QStringLiteral("I&gnore All"), "cmdIgnoreAll");
    cmdAdd = button(this, QStringLiteral("&Add"), "cmdAdd");
    cmdChange = button(this, QStringLiteral("&Change"), "cmdChange");
    cmdChangeAll = button(this, QStringLiteral("Change A&ll"), "cmdChangeAll");
    cmdDelete = button(this, QStringLiteral("&Delete"), "cmdDelete");
    cmdCancel = button(this, QStringLiteral("Cancel"), "cmdCancel");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdIgnore, cmdIgnoreAll, cmdAdd, cmdChange, cmdChangeAll, cmdDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 1, 5, 1);
    grid->setColumnStretch(0, 1);

    // A repeated word is deleted or kept; a misspelled one is changed.
    cmdDelete->setVisible(question.repeated);
    cmdAdd->setEnabled(!question.repeated);
    // The row is chosen before currentTextChanged is connected, so the field has to be filled
    // here. With no suggestions it starts with the word itself, ready to be edited.
    if (!question.suggestions.isEmpty()) {
        lstSuggestions->setCurrentRow(0);
        txtChangeTo->setText(question.suggestions.first());
    } else {
        txtChangeTo->setText(question.word);
    }
    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    // Pressing on another row has already made it current and copied its text to txtChangeTo,
    // which is what decide reads.
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { decide(SpellDecision::Change); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { decide(SpellDecision::Ignore); });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] { decide(SpellDecision::IgnoreAll); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { decide(SpellDecision::Add); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { decide(SpellDecision::Change); });
    connect(cmdChangeAll, &QPushButton::clicked, this, [this] { decide(SpellDecision::ChangeAll); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { decide(SpellDecision::Delete); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { decide(SpellDecision::Cancel); });
    cmdChange->setDefault(true);
    resize(460, 300);
}

// The replacement is filled in for every action, so it means something only together with the
// action. Escape and the close box reach reject without passing here; m_decision then keeps its
// default value, the same as DecideSpelling returns for a destroyed dialog.
void WSpellDialog::decide(SpellDecision::Action action)
{
    m_decision.action = action;
    m_decision.replacement = txtChangeTo->text();
    if (action == SpellDecision::Cancel)
        reject();
    else
        accept();
}

} // namespace desk
