#pragma once

#include <QByteArray>
#include <QString>

namespace isservice {

// The lines of a port's raw data that can never be stored as calls, set aside beside the raw data:
// those of PBX_COM1.dat in PBX_COM1.rejected.txt. Each one takes two lines there: "#", when, the
// key of the line (the PBX, the database and the line's position in the port's stream), where it
// lies and why it was refused; then the line exactly as the port sent it, so that it can be
// mended and imported by hand.
QString RejectedLinesPath(const QString& rawPath);

// Sets the line aside unless a record of the same key is there already (an import that was killed
// before it committed set it aside once). Throws std::runtime_error when the file cannot be written.
void SetLineAside(const QString& rawPath, const QString& key, const QString& where, const QString& reason,
                  const QByteArray& line);

} // namespace isservice
