#pragma once

// A libFuzzer target's start: the GUI application that images, fonts and text layout
// need, on the offscreen platform. Included by one source of each target.

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
