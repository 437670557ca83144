#pragma once
// The audio store's settings shared by every workstation of the store
// (DarirarerSettings): normalisation and extro on import, the files beside
// a cart's audio, pictures, disc and web look-ups, the custom field names
// and the export file names. OK writes only the values that changed; the
// dialog answers whether any did.

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace audiostore {
class DarirarerSettings;
}

namespace settings {

class frmDarirarerSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmDarirarerSettings(std::shared_ptr<audiostore::DarirarerSettings> settings, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`; true when OK wrote a change.
    // Nothing is shown, and false answered, without settings.
    static bool DisplaySettings(std::shared_ptr<audiostore::DarirarerSettings> settings, QWidget *owner);

    // Writes what changed and closes; false, and the dialog open, when the
    // store refused a value.
    bool cmdOK_Click();
    bool Changed() const { return m_changed; }

    QTabWidget *tabPages = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    // One control bound to one value: whether the control differs from
    // the store, and writing the control's value.
    struct Binding {
        std::function<bool()> differs;
        std::function<bool()> write;
    };
    QWidget *page(const QString &title);
    void addCheck(QWidget *page, const QString &caption, const QString &name, std::function<bool()> get,
                  std::function<bool(bool)> set);
    void addNumber(QWidget *page, const QString &caption, const QString &name, int low, int high, const QString &suffix,
                   std::function<int()> get, std::function<bool(int)> set);
    void addText(QWidget *page, const QString &caption, const QString &name, std::function<QString()> get,
                 std::function<bool(const QString &)> set);
    void addChoice(QWidget *page, const QString &caption, const QString &name, const QStringList &choices,
                   std::function<int()> get, std::function<bool(int)> set);

    std::shared_ptr<audiostore::DarirarerSettings> m_settings;
    QList<Binding> m_bindings;
    bool m_changed = false;
};

} // namespace settings
