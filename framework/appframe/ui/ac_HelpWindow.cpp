/*
 * Shows HTML help pages in a text browser, with contents, back and forward reachable by button and
 * by shortcut. A page request goes through HelpPageFile, which turns the topic into a file of the
 * help folder or refuses it, and only then is the browser touched. The browser's history signal
 * drives UpdateState, which keeps the buttons and the title in step with the page shown.
 */
#include "ac_HelpWindow.h"

#include "ui_ac_HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>

namespace {

const QString ContentsPage = QStringLiteral("index.html");

} // namespace

QString HelpPageFile(const QString& helpFolder, const QString& topic)
{
    // The anchor is cut off before the file lookup: "a/b.html#x" gives "a/b.html", while "#x"
    // alone gives an empty path and is refused.
    const QString path = topic.section(u'#', 0, 0);
    if (path.isEmpty())
        return {};
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
    const QFileInfo page(QDir(helpFolder).filePath(path));
    const QString file = page.canonicalFilePath();
    // Both paths are canonical, with links and ".." resolved, and empty when nothing exists there.
    // With the folder /app/help, "../x.html" becomes /app/x.html and fails the prefix test. The
    // added slash keeps a sibling such as /app/help2 from matching.
    if (folder.isEmpty() || file.isEmpty() || !page.isFile() || !file.startsWith(folder + u'/'))
        return {};
    return file;
}

TacHelpWindow::TacHelpWindow(const QString& helpFolder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::HelpWindow>()), m_folder(helpFolder)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // Lets relative names inside the pages, such as images, be found in the help folder.
    m_ui->tbHelp->setSearchPaths({helpFolder});
    connect(m_ui->btnContents, &QPushButton::clicked, this, [this] { ShowPage(ContentsPage); });
    connect(m_ui->btnBack, &QPushButton::clicked, m_ui->tbHelp, &QTextBrowser::backward);
    connect(m_ui->btnForward, &QPushButton::clicked, m_ui->tbHelp, &QTextBrowser::forward);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->tbHelp, &QTextBrowser::historyChanged, this, &TacHelpWindow::UpdateState);
    auto* contents = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Home), this);
    connect(contents, &QShortcut::activated, this, [this] { ShowPage(ContentsPage); });
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_ui->tbHelp, &QTextBrowser::backward);
    auto* forward = new QShortcut(QKeySequence::Forward, this);
    connect(forward, &QShortcut::activated, m_ui->tbHelp, &QTextBrowser::forward);
    // No history signal has come yet, so this sets the initial disabled buttons and default title.
    UpdateState();
}

// Defined here because the header only forward-declares Ui::HelpWindow, and unique_ptr needs the
// complete type to delete it.
TacHelpWindow::~TacHelpWindow() = default;

bool TacHelpWindow::ShowPage(const QString& page)
{
    const QString file = HelpPageFile(m_folder, page);
    if (file.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(file);
    if (const QString anchor = page.section(u'#', 1); !anchor.isEmpty())
        url.setFragment(anchor);
    m_ui->tbHelp->setSource(url);
    // The window may already be open behind others, so showing it alone would not bring it
    // forward.
    show();
    raise();
    activateWindow();
    m_ui->tbHelp->setFocus();
    return true;
}

QUrl TacHelpWindow::Source() const
{
    return m_ui->tbHelp->source();
}

void TacHelpWindow::UpdateState()
{
    m_ui->btnBack->setEnabled(m_ui->tbHelp->isBackwardAvailable());
    m_ui->btnForward->setEnabled(m_ui->tbHelp->isForwardAvailable());
    const QString title = m_ui->tbHelp->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Nápověda") : title);
}
