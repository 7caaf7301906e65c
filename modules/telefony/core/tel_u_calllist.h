#pragma once

#include "tel_u_call.h"
#include "tel_u_callformat.h"
#include "tel_u_callstore.h"
#include "tel_u_formatsettings.h"
#include "tel_u_reader.h"
#include "tel_u_sheetreader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace telefony {

class TTelSheet;

// The calls of one import, in the order they were read; the list owns them.
class TTelCustomCallList
{
public:
    TTelCustomCallList();
    virtual ~TTelCustomCallList();
    TTelCustomCallList(const TTelCustomCallList&) = delete;
    TTelCustomCallList& operator=(const TTelCustomCallList&) = delete;

    // Appends the call and returns its index.
    int AddCall(std::unique_ptr<TCall> call);
    TCall& GetCall(int index) { return m_calls[CheckedIndex(index)]; }
    const TCall& GetCall(int index) const { return m_calls[CheckedIndex(index)]; }
    int GetCount() const { return int(m_calls.Size()); }
    void Clear();

    // Separates identical short calls: for each call in order that starts at a whole minute and is
    // shorter than a minute, every later call equal to it in start, length, branch, line, numbers
    // and direction moves on by its length in whole seconds plus one second.
    void FixDoubleCalls();

    // Told about every error that an import swallows: a format node that could not read the file,
    // a PBX line that was dropped.
    std::function<void(const QString&)> OnReadError;

protected:
    void ReportReadError(const QString& message) const;
    // Drops the calls from `count` on.
    void Truncate(int count);

private:
    // Throws std::out_of_range for an index outside the list.
    size_t CheckedIndex(int index) const;

    TTelCallStore m_calls;
};

// A call list read from a data file with a call format description.
class TTelFileCallList : public TTelCustomCallList
{
public:
    // The description; nullptr when the list was created without one.
    const std::shared_ptr<const TTelCallFormat>& Document() const { return m_document; }
    // The data file last imported.
    const QString& FileName() const { return m_fileName; }
    // Filter caption and file mask of the open-file dialog (the description's "name" and "extension").
    QString Name() const { return m_document ? m_document->Name() : QString(); }
    QString Extension() const { return m_document ? m_document->Extension() : QString(); }

    const TTelFormatSettings& Settings() const { return m_settings; }
    void SetSettings(const TTelFormatSettings& settings) { m_settings = settings; }
    // Where reader plug-ins named by the description are looked for (the program's own folder).
    const QString& PluginFolder() const { return m_pluginFolder; }
    void SetPluginFolder(const QString& folder) { m_pluginFolder = folder; }
    // How spreadsheet nodes have the workbook read.
    const TTelSheetReaderOptions& SheetReader() const { return m_sheetReader; }
    void SetSheetReader(const TTelSheetReaderOptions& options) { m_sheetReader = options; }

    // Reads the file into the list; true when a format node read it to its end. Throws the list's
    // file error "Soubor neexistuje!" when the file does not exist.
    virtual bool ImportFromFile(const QString& fileName) = 0;
    // Adds every call of the reader to the list.
    virtual void ReadCallList(TTelReader& reader) = 0;

protected:
    TTelFileCallList(std::shared_ptr<const TTelCallFormat> document, const TTelFormatSettings& settings);

    // The description of the list's constructor; `Error` carries "Chybné jméno datového souboru!".
    template <class Error>
    static std::shared_ptr<const TTelCallFormat> ParseDocument(const QByteArray& document);

    template <class Error> void BeginImport(const QString& fileName);
    // A reader of the node's class: a built-in one when the node names no package, else one from
    // the plug-in library the node names. Nullptr when the node names no usable class.
    std::unique_ptr<TTelReader> CreateReader(const TTelFormatNode& node, bool spreadsheets);

private:
    // The data file as a workbook, read once for all spreadsheet nodes of an import.
    std::shared_ptr<const TTelSheet> Workbook();

    std::shared_ptr<const TTelCallFormat> m_document;
    QString m_fileName;
    TTelFormatSettings m_settings;
    QString m_pluginFolder;
    TTelSheetReaderOptions m_sheetReader;
    std::shared_ptr<const TTelSheet> m_workbook;
    bool m_workbookFailed = false;
};

// The calls of one operator statement: the format nodes are tried in order until one reads the file.
class TTelOperatorCallList : public TTelFileCallList
{
public:
    // An empty document leaves the list without a description; a malformed one throws
    // ETelOperatorFileReadError.
    explicit TTelOperatorCallList(const QByteArray& document, const TTelFormatSettings& settings = {});

    bool ImportFromFile(const QString& fileName) override;
    // An error ends the reading and passes on.
    void ReadCallList(TTelReader& reader) override;

private:
    // Adds the calls up to the end or to the first error, which it hands back.
    std::optional<TTelLineError> ReadCalls(TTelReader& reader);
};

// The calls of one PBX output file, read by the description's only format node.
class TTelPbxCallList : public TTelFileCallList
{
public:
    explicit TTelPbxCallList(const QByteArray& document, const TTelFormatSettings& settings = {});

    // The PBX's own special dialing codes separated by ";"; they replace the description's.
    const QString& Prefixes() const { return m_prefixes; }
    void SetPrefixes(const QString& prefixes) { m_prefixes = prefixes; }

    // With this on, a call whose number or destination had to be cut is still read, and its
    // refusal tells why it must not be stored.
    void SetRefuseCutValues(bool refuse) { m_refuseCutValues = refuse; }

    bool ImportFromFile(const QString& fileName) override;
    // A line that cannot be read is dropped; the others are kept. A reader that fails without
    // moving on ends the reading with ETelPbxFileReadError.
    void ReadCallList(TTelReader& reader) override;

    // The line of the data file each call was read from, by call index (-1 when the reader does not
    // tell).
    qint64 CallLine(int index) const { return m_callLines.at(size_t(index)); }
    // Why the call must not be stored, empty when it may.
    QString CallRefusal(int index) const;
    // Told of every line dropped while reading: its line in the data file (-1 when the reader does
    // not tell) and why.
    std::function<void(qint64 line, const QString& reason)> OnLineSkipped;

private:
    QString m_prefixes;
    bool m_refuseCutValues = false;
    std::vector<qint64> m_callLines;
    std::vector<std::pair<int, QString>> m_refusals; // by call index, ascending
};

} // namespace telefony
