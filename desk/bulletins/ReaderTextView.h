#pragma once
// A piece of a story's text on the bulletin reader: read-only rich text as
// tall as its text at the width it is given, with no scroll bars of its own
// (the reader scrolls), loading nothing its HTML names. A click on a link
// follows nothing here: it raises anchorClicked for the reader to decide.

#include <QTextBrowser>

namespace desk {

class ReaderTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReaderTextView(const QString &html, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace desk
