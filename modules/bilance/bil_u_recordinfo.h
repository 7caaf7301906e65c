#pragma once

#include "fb/Attachment.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The facts of one balance row: its unit and unit item, the primary records behind it, and the
// sums over the balance rows of the same unit, and of the same unit and item.
struct TBilRecordFacts
{
    int IDReference = 0;
    QString KodUtvaru;
    QString NazevUtvaru;
    QString KodPolozkyUtvaru;
    QString NazevPolozkyUtvaru;
    double U_Naklad = 0;
    double U_Vynos = 0;
    double U_Bilance = 0;
    int U_BilancedRecordCount = 0;
    double UP_Naklad = 0;
    double UP_Vynos = 0;
    double UP_Bilance = 0;
    int UP_BilancedRecordCount = 0;
    int PrimaryRecordCount = 0;
};
Q_DECLARE_METATYPE(TBilRecordFacts)

// Reads the facts of the focused balance row on a thread of its own over a connection of its own,
// so the grid never waits. Only the latest request counts: a newer one cancels the statement of an
// older one, and a result that arrives for a row no longer asked about is dropped.
class TBilRecordInfo : public QObject
{
    Q_OBJECT
public:
    explicit TBilRecordInfo(kis::fb::ConnectionParams params, QObject* parent = nullptr);
    ~TBilRecordInfo() override;

    void Request(int idReference);
    // Forgets the current request; its result, if any, is dropped.
    void Cancel();
    // The reference asked about last; 0 when none.
    int Requested() const { return m_requested; }

signals:
    // On the main thread, for the reference asked about last only.
    void Done(const TBilRecordFacts& facts);

private:
    struct Shared;
    void Run();
    void Deliver(const TBilRecordFacts& facts);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    int m_requested = 0;
};
