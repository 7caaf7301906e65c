#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class PreviewWindow;
}

namespace kis::report {

struct Document;

// The preview of a rendered report: one page at a time, zoom, pages, search, print and save.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(const Document& document, const QString& title, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int CurrentPage() const { return m_page; } // from 0
    void ShowPage(int page);
    // The zoom of the list "cbZoom": a factor of the natural size, or the whole page or its width.
    void SetZoomIndex(int index);
    // The next occurrence of the text (any case) after the one found last; false when none.
    bool FindNext(const QString& text);

    std::function<void()> OnPrint;
    std::function<void(const QString& text)> OnError;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Render();
    // The zoom: a factor of the natural size, or the whole page or its width.
    void SetZoom(double zoom);
    // The next larger (1) or smaller (-1) of the zoom steps.
    void StepZoom(int step);
    double PixelsPerMm() const;
    void SaveToFile();
    void Find();
    void UpdateState();

    std::unique_ptr<Ui::PreviewWindow> m_ui;
    const Document& m_document;
    QString m_title;
    int m_page = 0;
    double m_zoom = 1;
    int m_hitPage = -1;
    int m_hitItem = -1;
};

} // namespace kis::report
