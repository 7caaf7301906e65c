#pragma once

#include <QPointer>
#include <QString>

class TacProgressAction;

// The progress of one exchange run of the persons list: a root action with the run's caption and
// under it one that counts the run's steps (name, text + step number, bar), both shown in the
// application centre's progress window, whose "Přerušit" asks the run to stop. Both go with the
// run. Without an application centre nothing is shown and nothing stops the run.
class TGloExchangeProgress
{
public:
    TGloExchangeProgress(const QString& caption, const QString& name, const QString& text, int steps);
    ~TGloExchangeProgress();
    TGloExchangeProgress(const TGloExchangeProgress&) = delete;
    TGloExchangeProgress& operator=(const TGloExchangeProgress&) = delete;

    // Shows step `step` done and lets the windows handle what is pending; false once the user asked
    // to stop.
    bool Step(int step);
    void Complete();
    void Fail();

private:
    QPointer<TacProgressAction> m_root;
    QPointer<TacProgressAction> m_steps;
    QString m_text;
};
