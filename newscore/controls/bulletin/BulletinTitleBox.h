#pragma once
// The bulletin control's title box: an editable combo box that tells, before
// its list opens, so that the list can be filled afresh from the database.

#include <QComboBox>
#include <functional>

namespace newscore {

class BulletinTitleBox : public QComboBox {
    Q_OBJECT
public:
    explicit BulletinTitleBox(QWidget *parent = nullptr);

    // Run before the list opens; answering false keeps the list closed.
    void setBeforePopup(std::function<bool()> beforePopup) { m_beforePopup = std::move(beforePopup); }
    void showPopup() override;

private:
    std::function<bool()> m_beforePopup;
};

} // namespace newscore
