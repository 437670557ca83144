#pragma once
// The spelling dialog: the word in its sentence, what to put in its place
// with the suggestions, and the decisions Change, Change All, Ignore,
// Ignore All, Add (to the personal word list), Delete (a repeated word) and
// Cancel.

#include "SpellDecision.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace desk {

class WSpellDialog : public QDialog {
    Q_OBJECT
public:
    explicit WSpellDialog(const SpellQuestion &question, QWidget *parent = nullptr);

    SpellDecision decision() const { return m_decision; }

    QLabel *lblNotFound;
    QTextBrowser *txtSentence;
    QLineEdit *txtChangeTo;
    QListWidget *lstSuggestions;
    QPushButton *cmdIgnore, *cmdIgnoreAll, *cmdAdd, *cmdChange, *cmdChangeAll, *cmdDelete, *cmdCancel;

private:
    void decide(SpellDecision::Action action);

    SpellDecision m_decision;
};

} // namespace desk
