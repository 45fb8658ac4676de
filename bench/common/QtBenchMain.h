#pragma once
// The main of a benchmark that needs windows: an application object on the
// offscreen platform (unless one is chosen), then every registered benchmark.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

// Runs the benchmarks; beforeExit frees what must go before the application object.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
