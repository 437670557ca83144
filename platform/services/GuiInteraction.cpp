#include "GuiInteraction.h"
#include "CredentialsDialog.h"
#include "TitleBarWidth.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace services {

namespace {

QMessageBox::StandardButton standardButtonOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A box's text keeps each of its lines whole where the screen has room: a
// line is a sentence or an entry of a list, and one broken before its end
// reads as two. The box is also wide enough for its title.
void fitToText(QMessageBox &box, const QString &prompt, const QString &title)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    const int tab = metrics.horizontalAdvance(QLatin1Char(' ')) * 8;
    int widest = 0;
    for (const QString &line : prompt.split(QLatin1Char('\n'))) {
        const QStringList pieces = line.split(QLatin1Char('\t'));
        int width = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            width = (i == 0 ? 0 : (width / tab + 1) * tab) + metrics.horizontalAdvance(pieces[i]);
        widest = std::max(widest, width);
    }
    // Qt's box never grows past this (the whole screen on a small one);
    // beyond it a line has to wrap.
    const QScreen *screen = box.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int limit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const int room = std::max(200, limit - 120);
    // The label stands beside the icon, which takes some of the box's width.
    const int forTitle = TitleBarWidth(box, title) - 100;
    label->setMinimumWidth(std::min(room, std::max(widest + 2, forTitle)));
}

} // namespace

GuiInteraction::GuiInteraction() = default;
GuiInteraction::~GuiInteraction()
{
    delete m_progress;
}

int GuiInteraction::messageBox(const QString &prompt, int style, const QString &title)
{
    // The window the box belongs to may go while it waits, taking the box
    // along: the box is held by a guard, never on the stack.
    const QPointer<QMessageBox> box =
        new QMessageBox(iconOf(style), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<int> answers = buttonsOf(style);
    for (int answer : answers)
        box->addButton(standardButtonOf(answer));
    box->setDefaultButton(standardButtonOf(defaultAnswerOf(style)));
    if (answers.contains(vbCancel))
        box->setEscapeButton(standardButtonOf(vbCancel));
    fitToText(*box, prompt, title);
    // The busy pointer must not hide the box.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box->exec();
    QApplication::restoreOverrideCursor();
    if (!box) {
        // Nobody answered: the most careful answer the box offers.
        for (int careful : {vbCancel, vbNo})
            if (answers.contains(careful))
                return careful;
        return answers.first();
    }
    const QAbstractButton *clicked = box->clickedButton();
    int chosen = answers.contains(vbCancel) ? vbCancel : answers.first();
    bool found = false;
    for (int answer : answers)
        if (!found && clicked == box->button(standardButtonOf(answer))) {
            chosen = answer;
            found = true;
        }
    delete box.data();
    // Closed from its close box: Cancel where there is one, else the only answer.
    return chosen;
}

std::optional<QString> GuiInteraction::inputText(const QString &prompt, const QString &title,
                                                 const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList GuiInteraction::chooseOpenFiles(const QString &caption, const QString &folder,
                                            const QString &filter, bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, folder, filter);
    const QString one = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString GuiInteraction::chooseSaveFile(const QString &caption, const QString &path, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter);
}

QStringList GuiInteraction::chooseOpenFilesWithFilter(const QString &caption, const QString &folder,
                                                      const QString &filter, bool multiple, int &filterIndex)
{
    const QStringList entries = filter.split(QStringLiteral(";;"));
    QString selected = entries.value(filterIndex - 1);
    QStringList chosen;
    if (multiple) {
        chosen = QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, folder, filter, &selected);
    } else {
        const QString one =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter, &selected);
        if (!one.isEmpty())
            chosen << one;
    }
    if (!chosen.isEmpty() && entries.contains(selected))
        filterIndex = int(entries.indexOf(selected)) + 1;
    return chosen;
}

QString GuiInteraction::chooseSaveFileWithFilter(const QString &caption, const QString &path, const QString &filter,
                                                 int &filterIndex)
{
    const QStringList entries = filter.split(QStringLiteral(";;"));
    QString selected = entries.value(filterIndex - 1);
    // The dialog asks before it replaces a file, and adds no extension.
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter, &selected);
    if (!chosen.isEmpty() && entries.contains(selected))
        filterIndex = int(entries.indexOf(selected)) + 1;
    return chosen;
}

QString GuiInteraction::chooseFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

std::optional<Credentials> GuiInteraction::requestCredentials(const CredentialsRequest &request)
{
    // Held by a guard: its window may go while it waits, taking it along.
    const QPointer<CredentialsDialog> dialog = new CredentialsDialog(request, QApplication::activeWindow());
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<Credentials> answer;
    if (result == QDialog::Accepted)
        answer = dialog->credentials();
    delete dialog.data();
    return answer;
}

std::optional<int> GuiInteraction::chooseFromList(const QString &prompt, const QString &title,
                                                  const QStringList &items, int preselected)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), title, prompt, items,
                                                 qMax(0, preselected), false, &ok);
    if (!ok || items.isEmpty())
        return std::nullopt;
    return int(items.indexOf(chosen));
}

std::optional<QColor> GuiInteraction::chooseColour(const QString &title, const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QFont> GuiInteraction::chooseFont(const QString &title, const QFont &initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), title);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

void GuiInteraction::progressBegin(const QString &caption, bool cancellable)
{
    delete m_progress;
    m_progress = new QProgressDialog(caption, cancellable ? QObject::tr("Cancel") : QString(), 0, 100,
                                     QApplication::activeWindow());
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);
}

void GuiInteraction::progressUpdate(int percent, const QString &text)
{
    if (!m_progress)
        return;
    if (!text.isEmpty())
        m_progress->setLabelText(text);
    m_progress->setValue(qBound(0, percent, 100));
    QApplication::processEvents();
}

bool GuiInteraction::progressCancelRequested()
{
    QApplication::processEvents();
    return m_progress && m_progress->wasCanceled();
}

void GuiInteraction::progressEnd()
{
    delete m_progress;
}

int GuiInteraction::mousePointer() const
{
    return m_pointer;
}

void GuiInteraction::setMousePointer(int pointer)
{
    if (pointer == m_pointer)
        return;
    if (m_pointer != vbDefault)
        QApplication::restoreOverrideCursor();
    m_pointer = pointer;
    if (pointer == vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer != vbDefault)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

} // namespace services
