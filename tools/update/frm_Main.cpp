/*
 * Shows a small status window and runs the updater from its event loop. The first showEvent posts
 * a private event, and its handler calls RunMode and closes the window when that returns. Status
 * texts come back through the OnStatusText callback.
 */
#include "frm_Main.h"
#include "ui_frm_Main.h"

#include "upd_Updater.h"

#include <QCoreApplication>
#include <QScreen>

namespace {

// Posted to itself once the window is shown: the work starts when the window can be seen.
constexpr QEvent::Type WM_UPDATER_START = static_cast<QEvent::Type>(1924);

} // namespace

TForm1::TForm1(QStringList params, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::Form1>()),
      m_updater(std::make_unique<TUpdater>(this)), m_params(std::move(params))
{
    m_ui->setupUi(this);
    setFixedSize(size());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_updater->OnStatusText = [this](const QString& text) { SetStatusText(text); };
    CenterLabel();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TForm1::~TForm1() = default;

void TForm1::SetStatusText(const QString& text)
{
    m_ui->Label1->setText(text);
    // The label takes its new width first, since CenterLabel computes from it.
    m_ui->Label1->adjustSize();
    CenterLabel();
}

void TForm1::CenterLabel()
{
    m_ui->Label1->move(width() / 2 - m_ui->Label1->width() / 2, m_ui->Label1->y());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once; the flag lets the work start only once.
    if (!m_started) {
        m_started = true;
        QCoreApplication::postEvent(this, new QEvent(WM_UPDATER_START));
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_ui->Bevel1->setGeometry(rect());
    CenterLabel();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() != WM_UPDATER_START)
        return QWidget::event(event);
    // Lets waiting events such as the first painting through before RunMode occupies this thread.
    QCoreApplication::processEvents();
    m_updater->RunMode(m_params, QCoreApplication::arguments().join(u' '));
    close();
    return true;
}
