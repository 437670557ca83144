#pragma once
// The story list's preview pane: an HTML view of one item that follows no
// link and loads nothing from outside, because story bodies come from the
// capture program's wire stories and may name any address.

#include <QTextBrowser>

namespace newscore {

class StoryPreviewBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit StoryPreviewBrowser(QWidget *parent = nullptr);

    // Replaces what the pane shows and shows it from its start.
    void showText(const QString &html);

    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace newscore
