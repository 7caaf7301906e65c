#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <memory>

namespace Ui {
class HelpWindow;
}

// The program's own help: the HTML pages of the help folder in a window with the contents and
// the pages visited before and after; no outside viewer is needed.
class TacHelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TacHelpWindow(const QString& helpFolder, QWidget* parent = nullptr);
    ~TacHelpWindow() override;

    // Shows a page of the folder ("1200.html", "index.html#prihlaseni") and brings the window to
    // the front; false, showing nothing new, for a page that is not a file of the folder.
    bool ShowPage(const QString& page);
    // The page shown; empty before the first one.
    QUrl Source() const;

private:
    void UpdateState();

    std::unique_ptr<Ui::HelpWindow> m_ui;
    QString m_folder;
};

// The page's file when the topic ("1200.html", "a/b.html#x") names a file inside the folder;
// empty otherwise, also for a topic that climbs out of it.
QString HelpPageFile(const QString& helpFolder, const QString& topic);
