#pragma once
// The answerer of programs with a screen: real Qt message boxes, input
// dialogs, file dialogs and a progress dialog. Install it once at start-up
// with services::installInteraction(std::make_shared<GuiInteraction>()).

#include "Interaction.h"

#include <QPointer>

class QProgressDialog;

namespace services {

class GuiInteraction : public Interaction {
public:
    GuiInteraction();
    ~GuiInteraction() override;

    int messageBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;
    QStringList chooseOpenFiles(const QString &caption, const QString &folder,
                                const QString &filter, bool multiple) override;
    QString chooseSaveFile(const QString &caption, const QString &path,
                           const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;
    QStringList chooseOpenFilesWithFilter(const QString &caption, const QString &folder,
                                          const QString &filter, bool multiple, int &filterIndex) override;
    QString chooseSaveFileWithFilter(const QString &caption, const QString &path, const QString &filter,
                                     int &filterIndex) override;
    std::optional<Credentials> requestCredentials(const CredentialsRequest &request) override;
    std::optional<int> chooseFromList(const QString &prompt, const QString &title,
                                      const QStringList &items, int preselected) override;
    std::optional<QColor> chooseColour(const QString &title, const QColor &initial) override;
    std::optional<QFont> chooseFont(const QString &title, const QFont &initial) override;
    void progressBegin(const QString &caption, bool cancellable) override;
    void progressUpdate(int percent, const QString &text) override;
    bool progressCancelRequested() override;
    void progressEnd() override;
    int mousePointer() const override;
    void setMousePointer(int pointer) override;

private:
    QPointer<QProgressDialog> m_progress;
    int m_pointer = vbDefault;
};

} // namespace services
