#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class TrpsForm;

// Chooses the file to import from the offered type ("Name (*.ext)" entries separated by ";;"); an
// empty text cancels. The import windows ask QFileDialog unless given another chooser.
using TTelChooseFile = std::function<QString(const QString& caption, const QString& filter)>;
QString TelChooseFileByDialog(const QString& caption, const QString& filter);

// Where a statement's calls go: a new statement made from the values, or the existing one of Id.
struct TTelStatementToImport
{
    int Id = -1;
    int OperatorId = -1;
    int Number = 0;
    QDateTime Date;
    QString Description;
};

// Imports an operator's statement file chosen by the user, with the steps in the progress window;
// asks for the calling number when the statement gives none. Every failure is shown here. The
// import's report; empty when nothing was imported (cancelled, refused or failed).
QString TelImportStatement(TrpsForm& owner, const TTelStatementToImport& statement, const QString& caption,
                           const TTelChooseFile& chooseFile);

// Imports the calls of a PBX: from its database when it keeps them there, else from a chosen file.
QString TelImportPbx(TrpsForm& owner, int pbxId, bool fromDatabase, const QString& caption,
                     const TTelChooseFile& chooseFile);

// Opens the information window with the report, not modally.
void TelShowImportInformation(TrpsForm& owner, const QString& report);
