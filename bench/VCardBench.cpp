// The vCard reader against reading the same card file as plain lines.
#include "BenchSupport.h"

#include "vcard/Reader.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Times the vCard reader on two files of about FileBytes each, one a single card with a huge
// folded note, the other many small cards, against QTextStream collecting the lines of the same
// file. FoldedNote makes the note, Card wraps it, and Measure opens and reads the file inside both
// timed lambdas, so disk access weighs on both sides.
const qsizetype FileBytes = kis::bench::Size(2 << 20, 64 << 10);

// A note as mail programs write it: quoted-printable UTF-8, folded with soft breaks at 76 columns.
QByteArray FoldedNote(qsizetype bytes)
{
    const QByteArray text =
        QStringLiteral("Poznámka k zakázce č. 1234; žluťoučký kůň úpěl ďábelské ódy. ").toUtf8();
    QByteArray encoded;
    for (qsizetype i = 0; encoded.size() < bytes; i = (i + 1) % text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Each byte is encoded by itself, so the two-byte letter á becomes =C3=A1. number() does
        // not pad, but the bytes escaped in this text are all 0x80 or above and give two digits.
        // The unsigned cast keeps them from turning negative where char is signed.
        encoded += c >= 33 && c <= 126 && c != '=' ? QByteArray(1, char(c))
                   : c == ' '                      ? QByteArray(" ")
                                                   : "=" + QByteArray::number(c, 16).toUpper();
    }
    QByteArray folded;
    // The last piece gets no soft break, even when the length is an exact multiple of 73, because
    // a final "=" would join the END:VCARD line of Card to the note.
    for (qsizetype at = 0; at < encoded.size(); at += 73)
        folded += encoded.mid(at, 73) + (at + 73 < encoded.size() ? "=\r\n" : "");
    return folded;
}

QByteArray Card(const QByteArray& note)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:Dvořák;Jan;;Ing.;\r\nFN;CHARSET=UTF-8:Ing. Jan "
           "Dvořák\r\n"
           "TEL;PREF:+420603123456\r\nTEL;WORK:+420222333444\r\nEMAIL;:jan.dvorak@example.cz\r\n"
           "ADR;CHARSET=UTF-8:;;Dlouhá 12;Praha;Praha;110 00;Česko\r\n"
           "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
           note + "\r\nEND:VCARD\r\n";
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void Measure(const char* what, const QString& path)
{
    std::size_t cards = 0;
    // The count adds up over the runs, so the 5 here and the division by 5 in the printout must
    // change together.
    const double ours = kis::bench::BestOf(5, [&] { cards += kis::vcard::ReadCards(ReadAll(path)).size(); });
    qsizetype lines = 0;
    const double bare = kis::bench::BestOf(5, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        QTextStream stream(&file);
        QStringList all;
        QString line;
        while (stream.readLineInto(&line))
            all << line;
        lines += all.size();
    });
    std::printf("%s: %zu cards, %lld lines read\n", what, cards / 5, static_cast<long long>(lines / 5));
    kis::bench::PrintComparison(what, ours, bare, 3.0);
}

} // namespace

void RunVCardBench()
{
    QTemporaryDir dir;
    Measure("vCard: one card, 2 MB folded note",
            kis::bench::WriteFile(dir, "one.vcf", Card(FoldedNote(FileBytes))));
    QByteArray many;
    const QByteArray card = Card(FoldedNote(1000));
    while (many.size() < FileBytes)
        many += card;
    Measure("vCard: 2 MB of cards with folded notes", kis::bench::WriteFile(dir, "many.vcf", many));
}
