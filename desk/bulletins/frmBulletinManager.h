#pragma once
// The bulletin manager ("Bulletin Manager"): several bulletins side by side,
// each in a running-order pane with its header and toolbar, so a journalist
// can prepare them together. The panes stand in a grid that fits the main
// window; the window remembers its position and, per pane, the stored
// bulletin it showed. It answers the panes' events: choosing a bulletin for a
// pane, saving or saving a copy (the one bulletin save), viewing a pane's
// bulletin in the bulletin editor and editing an item. Items are dragged
// between panes and from the story list by the panes themselves.
//
// Loading a bulletin into a pane drops that pane's unsaved changes without a
// question, as the editor's "open" does.

#include "forms/Form.h"
#include "interfaces/IfrmBulletinManager.h"

#include "BulletinManagerLayout.h"

#include <QList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QFrame;

namespace newscore {
class cNewsBulletin;
class iNewsItem;
class uBulletin;
} // namespace newscore

namespace desk {

class frmBulletinManager : public QWidget, public Form, public IfrmBulletinManager {
    Q_OBJECT
public:
    explicit frmBulletinManager(QWidget *parent = nullptr);
    ~frmBulletinManager() override;

    // Pane Index shows the stored bulletin (a new empty one when there is
    // none of that Reference); its earlier bulletin is dropped unasked.
    void LoadBulletin(int16_t Index, int32_t Reference);
    // True when pane Index's bulletin was stored.
    bool SaveBulletin(int16_t Index, bool SaveAsCopy);

    // --- Controls: pane i is ctlBulletin(i) in its frame picBulletin(i) ---
    int16_t PaneCount() const { return int16_t(m_panes.size()); }
    newscore::uBulletin *ctlBulletin(int16_t Index) const;
    QFrame *picBulletin(int16_t Index) const;
    managerlayout::Grid grid() const { return m_grid; }

    // --- Handlers of the panes' events; Index first ---
    void ctlBulletin_ItemDoubleClicked(int16_t Index, int16_t ItemIndex);
    void ctlBulletin_EditItem(int16_t Index, std::shared_ptr<newscore::iNewsItem> &Item);
    void ctlBulletin_LoadBulletin(int16_t Index);
    void ctlBulletin_SaveBulletin(int16_t Index, bool SaveAsCopy);
    void ctlBulletin_ViewBulletin(int16_t Index);
    void Form_Activate();

    // The user preference keeping pane Index's bulletin, and the window's.
    static QString ReferencePreference(int16_t Index);
    static const QString kPositionPreference;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    void ArrangePanes();
    void Form_Resize();
    void addPane(int16_t Index);
    std::shared_ptr<newscore::cNewsBulletin> bulletinOf(int16_t Index) const;

    QList<newscore::uBulletin *> m_panes;
    QList<QFrame *> m_frames;
    managerlayout::Grid m_grid;
    bool bLoading = false;
    bool m_wasActive = false;
};

} // namespace desk
