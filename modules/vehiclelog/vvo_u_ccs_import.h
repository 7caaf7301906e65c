#pragma once

#include <QString>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

// What the fuel-card import tells the user and asks him.
class TCcsImportPrompts
{
public:
    virtual ~TCcsImportPrompts() = default;
    virtual void Error(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // Yes or No.
    virtual bool Confirm(const QString& text) = 0;
    // `done` of the statement's `count` lines are stored; false when the user asked to stop.
    virtual bool Progress(int done, int count)
    {
        Q_UNUSED(done)
        Q_UNUSED(count)
        return true;
    }
};

// The prompts as message boxes.
class TCcsMessageBoxPrompts : public TCcsImportPrompts
{
public:
    void Error(const QString& text) override;
    void Information(const QString& text) override;
    bool Confirm(const QString& text) override;
};

// Imports a fuel-card statement into the vehicles' expenses in the given transaction (started
// again here): every line becomes one expense of the vehicle its card is assigned to. The whole
// statement goes in at once or not at all; a statement imported before is refused, and so is one
// the user stops. True when the rows were committed.
bool ImportCcsDataFromCvs(const QString& fileName, kis::fb::Attachment& database,
                          kis::fb::Transaction& transaction, TCcsImportPrompts& prompts);
