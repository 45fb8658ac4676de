#pragma once
// The Qt Test adapter of Unprivileged.h: a window test's body run where file
// permissions bind, also when the test runs as root.

#include <QFile>
#include <QString>
#include <QTest>

#include "tests/support/Unprivileged.h"

namespace khtest {

// Runs body where file permissions bind: directly for an ordinary user, and
// under root in a forked child that has become an ordinary user owning
// `folder`; the child's failures then fail the current test with its output.
template <class F>
void WithPermissionsInForce(const QString& folder, F&& body)
{
    if (PermissionsApply()) {
        body();
        return;
    }
    const ChildOutcome child = RunAsUnprivilegedChild({QFile::encodeName(folder).toStdString()}, [&] {
        body();
        return !QTest::currentTestFailed();
    });
    if (!child.passed)
        QTest::qFail(("as an ordinary user:\n" + child.output).c_str(), __FILE__, __LINE__);
}

} // namespace khtest
