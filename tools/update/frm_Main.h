#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class TUpdater;

namespace Ui {
class Form1;
}

// The updater's small wait window: no border, in the middle of the screen, one line of status.
// Once shown it runs the mode of its parameters and closes, which ends the program.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // The parameters without the program's own name.
    explicit TForm1(QStringList params, QWidget* parent = nullptr);
    ~TForm1() override;

    void SetStatusText(const QString& text);
    TUpdater& Updater() const { return *m_updater; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CenterLabel();

    std::unique_ptr<Ui::Form1> m_ui;
    std::unique_ptr<TUpdater> m_updater;
    QStringList m_params;
    bool m_started = false;
};
