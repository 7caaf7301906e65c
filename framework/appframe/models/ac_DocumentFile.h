#pragma once

#include <QByteArray>
#include <QString>

// Where and under which name an attached document is written for opening. The folder is private
// to this run of the program (readable by its user only) and goes when the program ends.
QString acDocumentsTempFolder();
// The document's name as a plain file name: no folders, no character a file system or a shell
// treats specially, no leading dots; never empty.
QString acSafeDocumentFileName(const QString& name);
// Whether the desktop might run the document as a program rather than show it: its type or its
// first bytes say so.
bool acIsExecutableDocument(const QString& name, const QByteArray& content);
