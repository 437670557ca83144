#pragma once
// A print surface that records what is printed and drawn, with round
// measures: a device pixel of 10 twips across and 12 down, a printable area
// of 11,000 x 15,000 twips, a line of text as high as 20 twips a point, and
// text as wide as the application font measures it. It can be told to fail
// at the n-th new page.

#include "reports/PrintSurface.h"

#include <QApplication>
#include <QFont>
#include <QList>

struct SurfaceOp {
    QString kind; // "text", "line", "box", "page", "end", "abort"
    QString text;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    bool bold = false;
    bool underline = false;
    double size = 0;
    int page = 1;
};

class RecordingSurface : public desk::PrintSurface {
public:
    double width = 11000;
    double height = 15000;
    int failAtPage = 0; // 0: never
    QList<SurfaceOp> ops;
    int mode = kMillimetres;
    int penWidth = 0;
    int documents = 0; // documents ended

    int ScaleMode() const override { return mode; }
    void SetScaleMode(int m) override { mode = m; }
    double TwipsPerPixelX() const override { return 10; }
    double TwipsPerPixelY() const override { return 12; }
    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    void SetFontSize(double points) override { m_size = points; }
    void SetFontBold(bool bold) override { m_bold = bold; }
    void SetFontUnderline(bool underline) override { m_underline = underline; }
    QFontMetrics FontMetrics() const override
    {
        QFont font = QApplication::font();
        font.setPixelSize(int(m_size * 2)); // points as twips (20 a point) over 10 twips a pixel
        font.setBold(m_bold);
        return QFontMetrics(font);
    }
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void SetCurrentX(double x) override { m_x = x; }
    void SetCurrentY(double y) override { m_y = y; }
    void Print(const QString &text, bool endLine) override
    {
        if (!text.isEmpty()) {
            ops.append({"text", text, m_x, m_y, 0, 0, m_bold, m_underline, m_size, m_page});
            m_x += FontMetrics().horizontalAdvance(text) * TwipsPerPixelX();
        }
        if (endLine) {
            m_x = 0;
            m_y += m_size * 20;
        }
    }
    void Line(double x1, double y1, double x2, double y2, bool box) override
    {
        ops.append({box ? "box" : "line", QString(), x1, y1, x2, y2, m_bold, m_underline, m_size, m_page});
        m_x = x2;
        m_y = y2;
    }
    void SetPenWidth(int pixels) override { penWidth = pixels; }
    void NewPage() override
    {
        if (failAtPage > 0 && m_page + 1 >= failAtPage)
            throw desk::PrintError("The printer ran out of paper");
        ++m_page;
        ops.append({"page", QString(), 0, 0, 0, 0, m_bold, m_underline, m_size, m_page});
        m_x = 0;
        m_y = 0;
    }
    void EndDoc() override
    {
        ops.append({"end", QString(), 0, 0, 0, 0, false, false, 0, m_page});
        ++documents;
        m_page = 1;
    }
    void AbortDoc() override { ops.append({"abort", QString(), 0, 0, 0, 0, false, false, 0, m_page}); }
    QString DeviceName() const override { return QStringLiteral("Newsroom Laser"); }

    QList<SurfaceOp> of(const QString &kind) const
    {
        QList<SurfaceOp> found;
        for (const SurfaceOp &op : ops)
            if (op.kind == kind)
                found.append(op);
        return found;
    }
    QList<SurfaceOp> texts(const QString &text) const
    {
        QList<SurfaceOp> found;
        for (const SurfaceOp &op : ops)
            if (op.kind == "text" && op.text == text)
                found.append(op);
        return found;
    }

private:
    double m_x = 0, m_y = 0, m_size = 8;
    bool m_bold = false, m_underline = false;
    int m_page = 1;
};
