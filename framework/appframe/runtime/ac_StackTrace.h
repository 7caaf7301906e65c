#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The call stack of the place where an exception was raised, resolved through the program's
// debug information when it is captured.
class TacStackTrace
{
public:
    struct Frame
    {
        quint64 Address = 0;
        QString Module; // the program or shared library holding the address
        QString Function;
        QString SourceFile;
        int SourceLine = 0;
    };

    // The caller's stack, without the frames of the capture itself and of the constructors of
    // the exception being created.
    static std::shared_ptr<const TacStackTrace> Capture();

    const std::vector<Frame>& Frames() const { return m_frames; }
    // The frame at which the exception was raised; nullptr when the stack is empty.
    const Frame* RaiseFrame() const { return m_frames.empty() ? nullptr : &m_frames.front(); }
    // One line a frame: address, module, function and source position.
    QString Text() const;
    // The most derived exception class whose constructor was running at the capture; empty when
    // the debug information does not tell.
    const QString& ConstructedClass() const { return m_constructedClass; }

private:
    std::vector<Frame> m_frames;
    QString m_constructedClass;
};

// "0x" and the 16 upper-case hexadecimal digits of a 64-bit address.
QString FormatAddress(quint64 address);
// One line a loaded program or library: its load address and file name.
QString LoadedModulesText();
