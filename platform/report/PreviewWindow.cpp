/*
 * Shows a rendered document one page at a time and lets the user page, zoom, search, print and
 * save it. Buttons, boxes and shortcuts end in a few methods that change the page, the zoom or the
 * last hit and then call Render, which paints the page into a picture, hands it to the page view
 * with the mark of the hit, and refreshes the controls. Controls written by the code have their
 * signals blocked, so that they do not call back into the same methods. Printing and error
 * messages are left to the owner's callbacks.
 */
#include "PreviewWindow.h"

#include "Document.h"
#include "Export.h"
#include "PagePainter.h"
#include "ReportError.h"

#include "ui_PreviewWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kis::report {

namespace {

constexpr double ScreenDpi = 96;
// Zooms that follow the window's size are negative, as real factors are above zero; resizeEvent
// tells them apart by the sign alone.
constexpr double WholePage = -1;
constexpr double PageWidth = -2;

struct ZoomChoice
{
    const char* Caption;
    double Factor;
};

// The box is filled in this order, so DefaultZoom and the index given to SetZoomIndex count along
// it. The factor goes in as the item's data, by which SetZoom finds the item again.
const ZoomChoice Zooms[] = {{"Celá stránka", WholePage},
                            {"Šířka stránky", PageWidth},
                            {"50 %", 0.5},
                            {"75 %", 0.75},
                            {"100 %", 1.0},
                            {"150 %", 1.5},
                            {"200 %", 2.0}};

constexpr int DefaultZoom = 1; // the page's width

// The zooms Ctrl++ and Ctrl+- step through, and the least and most a typed one can be.
constexpr double ZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr double LeastZoom = 0.1;
constexpr double MostZoom = 8.0;

// "120", "120 %", "120%", "62,5 %": the zoom it means; nothing for another text.
std::optional<double> TypedZoom(QString text)
{
    text.remove(u'%');
    text.replace(u',', u'.');
    bool number = false;
    const double percent = text.trimmed().toDouble(&number);
    if (!number || percent < LeastZoom * 100 || percent > MostZoom * 100)
        return std::nullopt;
    return percent / 100;
}

QString ZoomText(double zoom)
{
    // Four significant digits with a Czech decimal comma: 0.625 gives "62,5 %", which TypedZoom
    // can read back.
    return QStringLiteral("%1 %").arg(QLocale(QLocale::Czech).toString(zoom * 100, 'g', 4));
}

} // namespace

// Only a reference to the document is kept, so the document must outlive the window. The page is
// not drawn here but in showEvent.
PreviewWindow::PreviewWindow(const Document& document, const QString& title, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PreviewWindow>()), m_document(document), m_title(title)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    if (!title.isEmpty())
        setWindowTitle(QStringLiteral("Náhled tisku - %1").arg(title));
    QStyle* look = style();
    m_ui->btnFirst->setIcon(look->standardIcon(QStyle::SP_MediaSkipBackward));
    m_ui->btnPrior->setIcon(look->standardIcon(QStyle::SP_MediaSeekBackward));
    m_ui->btnNext->setIcon(look->standardIcon(QStyle::SP_MediaSeekForward));
    m_ui->btnLast->setIcon(look->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* button : {m_ui->btnFirst, m_ui->btnPrior, m_ui->btnNext, m_ui->btnLast})
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ui->btnSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    m_ui->btnSave->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    for (const ZoomChoice& zoom : Zooms)
        m_ui->cbZoom->addItem(QString::fromUtf8(zoom.Caption), zoom.Factor);
    m_ui->cbZoom->setCurrentIndex(DefaultZoom);
    // Set directly, as the box is not connected yet and choosing its item above told nobody.
    m_zoom = Zooms[DefaultZoom].Factor;
    // A zoom of one's own is typed into the box.
    m_ui->cbZoom->setEditable(true);
    // A typed text must not become an item: it would have no factor as its data. The box has to be
    // editable before lineEdit() is used below, which is null otherwise.
    m_ui->cbZoom->setInsertPolicy(QComboBox::NoInsert);
    m_ui->sePage->setMaximum(std::max(1, document.PageCount()));
    m_ui->lblPageCount->setText(QStringLiteral("z %1").arg(document.PageCount()));

    connect(m_ui->btnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnPrint, &QToolButton::clicked, this, [this] {
        if (OnPrint)
            OnPrint();
    });
    connect(m_ui->btnSave, &QToolButton::clicked, this, &PreviewWindow::SaveToFile);
    connect(m_ui->btnFirst, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(m_ui->btnPrior, &QToolButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(m_ui->btnNext, &QToolButton::clicked, this, [this] { ShowPage(m_page + 1); });
    connect(m_ui->btnLast, &QToolButton::clicked, this, [this] { ShowPage(m_document.PageCount() - 1); });
    connect(m_ui->sePage, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page - 1); });
    connect(m_ui->cbZoom, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            SetZoom(m_ui->cbZoom->itemData(index).toDouble());
    });
    connect(m_ui->cbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A text that is no zoom sets the present zoom again, which puts its name back into the
        // box.
        if (const std::optional<double> typed = TypedZoom(m_ui->cbZoom->currentText()))
            SetZoom(*typed);
        else
            SetZoom(m_zoom);
    });
    connect(m_ui->btnFind, &QToolButton::clicked, this, &PreviewWindow::Find);
    connect(m_ui->edSearch, &QLineEdit::returnPressed, this, &PreviewWindow::Find);
    connect(m_ui->edSearch, &QLineEdit::textChanged, this, [this] {
        // Another text is searched for from the shown page, not from the old hit, whose mark goes
        // too.
        m_hitPage = -1;
        m_hitItem = -1;
        m_ui->pageView->SetMarks({});
    });

    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageUp), [this] { ShowPage(m_page - 1); }},
        {QKeySequence(Qt::Key_PageDown), [this] { ShowPage(m_page + 1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { ShowPage(0); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { ShowPage(m_document.PageCount() - 1); }},
        {QKeySequence::Find, [this] { m_ui->edSearch->setFocus(); }},
        {QKeySequence::FindNext, [this] { Find(); }},
        {QKeySequence::Print, [this] { m_ui->btnPrint->click(); }},
        {QKeySequence::Save, [this] { SaveToFile(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { StepZoom(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { StepZoom(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { StepZoom(-1); }}};
    for (const auto& [sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    UpdateState();
}

// Defined here, where Ui::PreviewWindow is complete, as unique_ptr needs it to delete the form.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Render();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A fixed factor gives the same picture at any window size; only the fitted zooms must be
    // drawn again.
    if (m_zoom < 0)
        Render();
}

void PreviewWindow::ShowPage(int page)
{
    // Callers may pass a page before the first or after the last. With no pages the range is 0 to
    // 0.
    page = std::clamp(page, 0, std::max(0, m_document.PageCount() - 1));
    if (page == m_page && !m_ui->pageView->sizeHint().isEmpty() && m_ui->sePage->value() == page + 1) {
        UpdateState();
        return;
    }
    m_page = page;
    Render();
}

void PreviewWindow::SetZoomIndex(int index)
{
    // The box's signal leads on to SetZoom; choosing the item that is already current sends none
    // and draws nothing.
    m_ui->cbZoom->setCurrentIndex(index);
}

void PreviewWindow::SetZoom(double zoom)
{
    m_zoom = zoom;
    // The box names the zoom: its item where it has one, else the percent.
    const int item = m_ui->cbZoom->findData(zoom);
    {
        // Without the block, choosing the item would call SetZoom again. The index goes first,
        // because index -1 empties the text: 1.25 has no item, so the box is cleared and then
        // shows "125 %".
        const QSignalBlocker block(m_ui->cbZoom);
        m_ui->cbZoom->setCurrentIndex(item);
        if (item < 0)
            m_ui->cbZoom->setEditText(ZoomText(zoom));
    }
    Render();
}

void PreviewWindow::StepZoom(int step)
{
    // From the zoom shown, the whole page and its width among them, to the next step.
    const double shown = PixelsPerMm() / (ScreenDpi / 25.4);
    // A fitted page shown at 1.13 goes up to 1.25 or down to 1.0. The margin of 0.001 keeps a
    // rounding error from finding the present step as the next one. At 4.0 a step up stays there.
    double next = shown;
    if (step > 0) {
        const auto* larger = std::find_if(std::begin(ZoomSteps), std::end(ZoomSteps),
                                          [shown](double zoom) { return zoom > shown + 0.001; });
        next = larger != std::end(ZoomSteps) ? *larger : ZoomSteps[std::size(ZoomSteps) - 1];
    } else {
        const auto smaller = std::find_if(std::rbegin(ZoomSteps), std::rend(ZoomSteps),
                                          [shown](double zoom) { return zoom < shown - 0.001; });
        next = smaller != std::rend(ZoomSteps) ? *smaller : ZoomSteps[0];
    }
    SetZoom(next);
}

double PreviewWindow::PixelsPerMm() const
{
    const double factor = m_zoom;
    const double natural = ScreenDpi / 25.4;
    if (factor > 0)
        return natural * factor;
    // 30 pixels are left free, 24 of them for the desk around the page. A viewport of 870 by 630
    // and a page of 210 by 297 mm give 840 / 210 = 4.0 by width and 600 / 297 = 2.02 by height;
    // the whole page takes the smaller.
    const QSize room = m_ui->scrollArea->viewport()->size() - QSize(30, 30);
    const QSizeF page = m_document.PageSize;
    const double byWidth = room.width() / page.width();
    // Keeps room for the vertical scroll bar, which a page fitted by its width usually needs. The
    // result never falls below 0.5 pixels per millimetre.
    if (factor == PageWidth)
        return std::max(0.5,
                        byWidth - m_ui->scrollArea->verticalScrollBar()->sizeHint().width() / page.width());
    return std::max(0.5, std::min(byWidth, room.height() / page.height()));
}

void PreviewWindow::Render()
{
    if (m_document.Pages.empty())
        return;
    const double perMm = PixelsPerMm();
    const QSizeF size = m_document.PageSize * perMm;
    QImage picture(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    // PaintPage needs a device that reports the resolution it draws at, as fonts take their size
    // from it. At zoom 1 that is 3.78 pixels per millimetre, or 3780 per metre; without it texts
    // would not fit their rectangles.
    const int dotsPerMeter = qRound(perMm * 1000);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintPage(painter, m_document.Pages[m_page], perMm);
    }
    m_ui->pageView->SetPage(picture, perMm);
    std::vector<QRectF> marks;
    // The hit is kept while other pages are shown, and its mark returns with its page.
    if (m_hitPage == m_page && m_hitItem >= 0)
        marks.push_back(m_document.Pages[m_page].Items[m_hitItem].Rect);
    m_ui->pageView->SetMarks(marks);
    UpdateState();
}

void PreviewWindow::UpdateState()
{
    // Setting the number would otherwise send valueChanged and call ShowPage from within an
    // update.
    const QSignalBlocker block(m_ui->sePage);
    m_ui->sePage->setValue(m_page + 1);
    const int last = m_document.PageCount() - 1;
    m_ui->btnFirst->setEnabled(m_page > 0);
    m_ui->btnPrior->setEnabled(m_page > 0);
    m_ui->btnNext->setEnabled(m_page < last);
    m_ui->btnLast->setEnabled(m_page < last);
    m_ui->lblStatus->setText(QStringLiteral("Stránka %1 z %2").arg(m_page + 1).arg(m_document.PageCount()));
}

bool PreviewWindow::FindNext(const QString& text)
{
    if (text.isEmpty())
        return false;
    // With no hit yet the search starts at the first item of the shown page. After a hit it goes
    // on from the item behind it, even if the user has since turned to another page.
    int page = m_hitPage < 0 ? m_page : m_hitPage;
    int item = m_hitPage < 0 ? -1 : m_hitItem;
    // One pass more than there are pages: with 3 pages and the last hit on page 1, item 4, it
    // looks at page 1 from item 5, then pages 2 and 0, then page 1 from its start. A lone
    // occurrence is thus found again.
    const int pages = m_document.PageCount();
    // Each page once, from the place of the last hit, the start page's beginning last.
    for (int step = 0; step <= pages; ++step) {
        const auto& items = m_document.Pages[page].Items;
        for (int i = item + 1; i < static_cast<int>(items.size()); ++i) {
            if (items[i].Kind == ItemKind::Text && items[i].Text.contains(text, Qt::CaseInsensitive)) {
                // Stored before Render, which draws the page and the mark from these fields.
                m_hitPage = page;
                m_hitItem = i;
                m_page = page;
                Render();
                const QRectF rect = items[i].Rect;
                const double perMm = PixelsPerMm();
                m_ui->scrollArea->ensureVisible(qRound(rect.center().x() * perMm),
                                                qRound(rect.center().y() * perMm), 50, 50);
                return true;
            }
        }
        page = (page + 1) % pages;
        item = -1;
    }
    return false;
}

void PreviewWindow::Find()
{
    const QString text = m_ui->edSearch->text();
    if (text.isEmpty())
        return;
    // A hit needs no message, as Render has already written the page number there. A failed search
    // leaves the page and the last hit as they were.
    if (!FindNext(text))
        m_ui->lblStatus->setText(QStringLiteral("Text „%1“ nebyl nalezen.").arg(text));
}

void PreviewWindow::SaveToFile()
{
    QString selected;
    const QString name = (m_title.isEmpty() ? QStringLiteral("sestava") : m_title) + QStringLiteral(".pdf");
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Uložit sestavu do souboru"),
                                                      QDir::home().filePath(name), ExportFilter(), &selected);
    if (file.isEmpty())
        return;
    // A ReportError goes to OnError, if set, and the status line keeps its text.
    try {
        ExportDocument(m_document, FormatOfFilter(selected, file), file, m_title);
        m_ui->lblStatus->setText(QStringLiteral("Sestava byla uložena do souboru „%1“.").arg(file));
    } catch (const ReportError& error) {
        if (OnError)
            OnError(error.Message());
    }
}

} // namespace kis::report
