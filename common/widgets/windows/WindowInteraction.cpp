/*
 * Answers text prompts through GoodInputBox and shows long work in a frmProgress window. One
 * progress window exists at a time, and since the work runs on the calling thread, events are
 * pumped by hand to keep it painted and its Cancel button working.
 */
#include "WindowInteraction.h"

#include "GoodInputBox.h"
#include "MainWindowServices.h"
#include "frmProgress.h"

#include <QApplication>

namespace ql {

WindowInteraction::WindowInteraction() = default;

WindowInteraction::~WindowInteraction()
{
    delete m_progress;
}

std::optional<QString> WindowInteraction::inputText(const QString &prompt, const QString &title,
                                                    const QString &defaultText)
{
    QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : mainForm();
    QString text;
    // A cancelled box gives nullopt, which keeps it apart from an empty text that was confirmed.
    if (GoodInputBox(prompt, title.isEmpty() ? services::applicationTitle() : title, defaultText, 0, text, owner))
        return std::nullopt;
    return text;
}

void WindowInteraction::progressBegin(const QString &caption, bool cancellable)
{
    // A window left from an earlier run is replaced; the QPointer is null after a delete, so
    // repeating it does nothing.
    delete m_progress;
    m_cancelled = false;
    m_progress = new frmProgress(QApplication::activeWindow() ? QApplication::activeWindow() : mainForm());
    m_progress->setShowCancel(cancellable);
    m_progress->SetWindowCaption(caption.isEmpty() ? services::applicationTitle() : caption);
    m_progress->SetCurrentTaskCaption(caption);
    // The flag outlives the window, so a cancel is still reported after the window has gone.
    QObject::connect(m_progress, &frmProgress::Cancelled, [this] { m_cancelled = true; });
    m_progress->show();
    QApplication::processEvents();
}

void WindowInteraction::progressUpdate(int percent, const QString &text)
{
    if (!m_progress)
        return;
    if (!text.isEmpty())
        m_progress->SetCurrentTaskCaption(text);
    // Clamped before narrowing: 40000 becomes 32767 instead of wrapping to a negative number.
    m_progress->SetProgress(static_cast<int16_t>(qBound(-32768, percent, 32767)));
    QApplication::processEvents();
}

bool WindowInteraction::progressCancelRequested()
{
    QApplication::processEvents();
    return m_cancelled || (m_progress && m_progress->BeenCancelled);
}

void WindowInteraction::progressEnd()
{
    if (m_progress)
        m_progress->Unload();
    delete m_progress;
}

} // namespace ql
