// Reads any bytes as RTF; what the writer makes of the result must read back to the same text
// and formatting, so that a template saved by the settings window never changes on the way.
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument first;
    if (!rtf::read(input, first))
        return 0;
    const QByteArray written = rtf::write(first);
    QTextDocument second;
    if (!rtf::read(written, second)) {
        std::fprintf(stderr, "written RTF does not read back:\n%s\n", written.constData());
        std::abort();
    }
    const QByteArray again = rtf::write(second);
    if (second.toPlainText() != first.toPlainText() || again != written) {
        std::fprintf(stderr, "round trip differs:\n--- first\n%s\n--- second\n%s\n", written.constData(),
                     again.constData());
        std::abort();
    }
    return 0;
}
