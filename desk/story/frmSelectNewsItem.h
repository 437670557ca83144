#pragma once
// "Select News Item": a small modal window in which the person picks one
// news item of a kind (story, audio item or bulletin) from a story list.
// Callers ask through SelectNewsItem, which loads the window, shows it
// modally over the main window, and unloads it before it answers.

#include "forms/Form.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class QPushButton;

namespace newscore {
class iNewsItem;
class uStoryList;
} // namespace newscore

namespace desk {

class frmSelectNewsItem : public QDialog, public Form {
    Q_OBJECT
public:
    // The window's smallest size, in twips.
    static constexpr int kMinimumWidth = 5000;
    static constexpr int kMinimumHeight = 4500;
    // The buttons' design size, in twips.
    static constexpr int kButtonWidth = 1215;
    static constexpr int kButtonHeight = 375;

    // The reference of the item the person chose, 0 when they cancelled.
    // NewsItemType: 41 story, 42 audio item, 43 bulletin; the list opens on
    // InitialCategory of that kind.
    static int32_t SelectNewsItem(int32_t NewsItemType, int16_t InitialCategory);

    // Where the controls go in an inner size of W x H twips. A size too
    // small for them gives the list no height rather than a negative one.
    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect &) const = default;
    };
    struct Layout {
        Rect cmdOK;
        Rect cmdCancel;
        Rect ctlItems;
    };
    static Layout LayOut(int W, int H, int buttonWidth = kButtonWidth, int buttonHeight = kButtonHeight);

    explicit frmSelectNewsItem(QWidget *owner = nullptr);
    ~frmSelectNewsItem() override;

    // True when the window was closed without a choice.
    bool Cancelled() const { return m_cancelled; }

    newscore::uStoryList *ctlItems = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void ctlItems_OpenItem(std::shared_ptr<newscore::iNewsItem> &Item);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void resizeEvent(QResizeEvent *event) override;
    // Esc presses Cancel.
    void reject() override;

private:
    void Form_Resize();

    bool m_cancelled = false;
};

} // namespace desk
