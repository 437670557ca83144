#pragma once
// A level meter: one whole value from 0 to 100 drawn as a bar growing from
// the left edge over a dark track, green up to 70, amber up to 90 and red
// above, with faint marks every tenth. A value outside 0 to 100 is held at
// the nearer end; setting the value it already has does not repaint.

#include <QWidget>

namespace controls {

class AudioAmpBar2 : public QWidget {
    Q_OBJECT
public:
    explicit AudioAmpBar2(QWidget *parent = nullptr);

    int Value() const { return m_value; }
    void setValue(int value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the zones change colour, in percent.
    static constexpr int kAmberFrom = 70;
    static constexpr int kRedFrom = 90;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
};

} // namespace controls
