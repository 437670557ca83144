#include "frmDarirarerSettings.h"

#include "SettingsRows.h"

#include "audiostore/DarirarerSettings.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace settings {

using audiostore::DarirarerSettings;

frmDarirarerSettings::frmDarirarerSettings(std::shared_ptr<DarirarerSettings> settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("frmDarirarerSettings"));
    setWindowTitle(QStringLiteral("Vedovidav Settings (Global)"));
    auto *outer = new QGridLayout(this);
    tabPages = new QTabWidget(this);
    tabPages->setObjectName(QStringLiteral("tabPages"));
    outer->addWidget(tabPages, 0, 0);
    DarirarerSettings *s = m_settings.get();

    QWidget *audio = page(QStringLiteral("Import"));
    addCheck(
        audio, QStringLiteral("&Normalise audio on import"), QStringLiteral("chkNormaliseOnImport"),
        [s] { return s->NormaliseOnImport(); }, [s](bool v) { return s->setNormaliseOnImport(v); });
    addChoice(
        audio, QStringLiteral("Normalisation &mode:"), QStringLiteral("cboNormaliseMode"),
        {QStringLiteral("Peak level"), QStringLiteral("Loudness (RMS)")}, [s] { return s->NormaliseMode(); },
        [s](int v) { return s->setNormaliseMode(v); });
    addNumber(
        audio, QStringLiteral("Normalisation &level:"), QStringLiteral("spnNormaliseLevel"), 0, 100,
        QStringLiteral(" %"), [s] { return s->NormaliseLevel(); }, [s](int v) { return s->setNormaliseLevel(v); });
    addCheck(
        audio, QStringLiteral("Users may not &change the normalisation"), QStringLiteral("chkNormaliseLocked"),
        [s] { return s->NormaliseLocked(); }, [s](bool v) { return s->setNormaliseLocked(v); });
    addCheck(
        audio, QStringLiteral("Trim &silence at the start by default"), QStringLiteral("chkAutoTopDefault"),
        [s] { return s->AutoTopDefault(); }, [s](bool v) { return s->setAutoTopDefault(v); });
    addCheck(
        audio, QStringLiteral("Always find the &extro"), QStringLiteral("chkForceAutoExtro"),
        [s] { return s->ForceAutoExtro(); }, [s](bool v) { return s->setForceAutoExtro(v); });
    addNumber(
        audio, QStringLiteral("E&xtro below:"), QStringLiteral("spnAutoExtroLevel"), 0, 100,
        QStringLiteral(" % of full level"), [s] { return s->AutoExtroLevel(); },
        [s](int v) { return s->setAutoExtroLevel(v); });

    QWidget *files = page(QStringLiteral("Files"));
    addCheck(
        files, QStringLiteral("Keep a &list file beside each cart"), QStringLiteral("chkUseListFiles"),
        [s] { return s->UseListFiles(); }, [s](bool v) { return s->setUseListFiles(v); });
    addCheck(
        files, QStringLiteral("One list file for the &whole store"), QStringLiteral("chkSingleListFile"),
        [s] { return s->SingleListFile(); }, [s](bool v) { return s->setSingleListFile(v); });
    addCheck(
        files, QStringLiteral("Keep &snapshots of edited carts"), QStringLiteral("chkUseSnapshots"),
        [s] { return s->UseSnapshots(); }, [s](bool v) { return s->setUseSnapshots(v); });
    addCheck(
        files, QStringLiteral("Keep &peak files for waveforms"), QStringLiteral("chkUsePeakFiles"),
        [s] { return s->UsePeakFiles(); }, [s](bool v) { return s->setUsePeakFiles(v); });
    addCheck(
        files, QStringLiteral("Allow &time stretching"), QStringLiteral("chkUseTimeStretch"),
        [s] { return s->UseTimeStretch(); }, [s](bool v) { return s->setUseTimeStretch(v); });
    addText(
        files, QStringLiteral("E&xported file name:"), QStringLiteral("txtExportFileNameTemplate"),
        [s] { return s->ExportFileNameTemplate(); }, [s](const QString &v) { return s->setExportFileNameTemplate(v); });
    addChoice(
        files, QStringLiteral("&Picture type:"), QStringLiteral("cboPictureType"),
        {QStringLiteral("JPG"), QStringLiteral("GIF"), QStringLiteral("BMP")},
        [s] {
            const QString type = s->PictureType().toUpper();
            return type == QLatin1String("JPG") ? 0 : type == QLatin1String("GIF") ? 1 : 2;
        },
        [s](int v) {
            return s->setPictureType(QStringList{"JPG", "GIF", "BMP"}.value(v));
        });
    addNumber(
        files, QStringLiteral("Picture &width:"), QStringLiteral("spnPictureWidth"), 0, 4096, QStringLiteral(" pixels"),
        [s] { return s->PictureWidth(); }, [s](int v) { return s->setPictureWidth(v); });
    addNumber(
        files, QStringLiteral("Picture &height:"), QStringLiteral("spnPictureHeight"), 0, 4096,
        QStringLiteral(" pixels"), [s] { return s->PictureHeight(); }, [s](int v) { return s->setPictureHeight(v); });

    QWidget *lookup = page(QStringLiteral("Look-up"));
    addCheck(
        lookup, QStringLiteral("Look &CDs up on a disc server"), QStringLiteral("chkCDDBEnabled"),
        [s] { return s->CDDBEnabled(); }, [s](bool v) { return s->setCDDBEnabled(v); });
    addCheck(
        lookup, QStringLiteral("Look up &automatically"), QStringLiteral("chkCDDBAutoQuery"),
        [s] { return s->CDDBAutoQuery(); }, [s](bool v) { return s->setCDDBAutoQuery(v); });
    addText(
        lookup, QStringLiteral("Disc &server:"), QStringLiteral("txtCDDBServer"), [s] { return s->CDDBServer(); },
        [s](const QString &v) { return s->setCDDBServer(v); });
    addText(
        lookup, QStringLiteral("Disc server &e-mail:"), QStringLiteral("txtCDDBEmail"), [s] { return s->CDDBEmail(); },
        [s](const QString &v) { return s->setCDDBEmail(v); });
    addText(
        lookup, QStringLiteral("A&rtist search address:"), QStringLiteral("txtArtistSearchURL"),
        [s] { return s->ArtistSearchURL(); }, [s](const QString &v) { return s->setArtistSearchURL(v); });
    addText(
        lookup, QStringLiteral("&Title search address:"), QStringLiteral("txtTitleSearchURL"),
        [s] { return s->TitleSearchURL(); }, [s](const QString &v) { return s->setTitleSearchURL(v); });
    addText(
        lookup, QStringLiteral("&Image search address:"), QStringLiteral("txtImageSearchURL"),
        [s] { return s->ImageSearchURL(); }, [s](const QString &v) { return s->setImageSearchURL(v); });
    addText(
        lookup, QStringLiteral("IS&RC search address:"), QStringLiteral("txtISRCSearchURL"),
        [s] { return s->ISRCSearchURL(); }, [s](const QString &v) { return s->setISRCSearchURL(v); });
    addCheck(
        lookup, QStringLiteral("&Warn before an image search"), QStringLiteral("chkImageSearchWarning"),
        [s] { return s->ImageSearchWarning(); }, [s](bool v) { return s->setImageSearchWarning(v); });

    QWidget *fields = page(QStringLiteral("Fields"));
    for (int index = 1; index <= 3; ++index)
        addText(
            fields, QStringLiteral("Custom field &%1:").arg(index), QStringLiteral("txtCustomFieldName%1").arg(index),
            [s, index] { return s->CustomFieldName(index); },
            [s, index](const QString &v) { return s->setCustomFieldName(index, v); });

    const DialogButtons buttons = addDialogButtons(this, outer, 1);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

QWidget *frmDarirarerSettings::page(const QString &title)
{
    auto *widget = new QWidget(tabPages);
    auto *form = new QFormLayout(widget);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    tabPages->addTab(widget, title);
    return widget;
}

void frmDarirarerSettings::addCheck(QWidget *page, const QString &caption, const QString &name,
                                    std::function<bool()> get, std::function<bool(bool)> set)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setChecked(get());
    static_cast<QFormLayout *>(page->layout())->addRow(box);
    m_bindings.append({[box, get] { return box->isChecked() != get(); }, [box, set] { return set(box->isChecked()); }});
}

void frmDarirarerSettings::addNumber(QWidget *page, const QString &caption, const QString &name, int low, int high,
                                     const QString &suffix, std::function<int()> get, std::function<bool(int)> set)
{
    auto *box = new QSpinBox(page);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSuffix(suffix);
    box->setValue(qBound(low, get(), high));
    static_cast<QFormLayout *>(page->layout())->addRow(caption, box);
    // A stored value outside the range counts as changed only once touched.
    const int shown = box->value();
    m_bindings.append({[box, get, shown] { return box->value() != shown && box->value() != get(); },
                       [box, set] { return set(box->value()); }});
}

void frmDarirarerSettings::addText(QWidget *page, const QString &caption, const QString &name,
                                   std::function<QString()> get, std::function<bool(const QString &)> set)
{
    auto *box = new QLineEdit(page);
    box->setObjectName(name);
    box->setText(get());
    box->setMinimumWidth(300);
    static_cast<QFormLayout *>(page->layout())->addRow(caption, box);
    m_bindings.append(
        {[box, get] { return box->text().trimmed() != get(); }, [box, set] { return set(box->text().trimmed()); }});
}

void frmDarirarerSettings::addChoice(QWidget *page, const QString &caption, const QString &name,
                                     const QStringList &choices, std::function<int()> get, std::function<bool(int)> set)
{
    auto *box = new QComboBox(page);
    box->setObjectName(name);
    box->addItems(choices);
    box->setCurrentIndex(qBound(0, get(), int(choices.size()) - 1));
    static_cast<QFormLayout *>(page->layout())->addRow(caption, box);
    m_bindings.append(
        {[box, get] { return box->currentIndex() != get(); }, [box, set] { return set(box->currentIndex()); }});
}

bool frmDarirarerSettings::DisplaySettings(std::shared_ptr<DarirarerSettings> settings, QWidget *owner)
{
    if (!settings)
        return false;
    frmDarirarerSettings dialog(std::move(settings), owner);
    dialog.exec();
    return dialog.Changed();
}

bool frmDarirarerSettings::cmdOK_Click()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.differs())
            continue;
        if (!binding.write()) {
            services::msgBox(QStringLiteral("The Vedovidav settings could not be saved:\n\n") + m_settings->LastError(),
                             services::vbExclamation);
            return false;
        }
        m_changed = true;
    }
    accept();
    return true;
}

} // namespace settings
