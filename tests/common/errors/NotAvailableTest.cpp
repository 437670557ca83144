#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "ScopedTraceFolder.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(NotAvailable, ShownAndTracedOrOnlyTraced)
{
    const testsupport::ScopedTraceFolder dir;
    ql::globalUtility().setTraceLevel(5);
    auto &answerer = testsupport::freshAnswerer();

    ql::ShowNotAvailable("The Contacts window");
    ql::TraceNotAvailable("The players panel");

    const auto boxes = answerer.shown();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].kind, "msgbox");
    EXPECT_EQ(boxes[0].prompt, "The Contacts window is not available in this version yet.");
    EXPECT_EQ(boxes[0].style, services::vbInformation | services::vbOKOnly);

    QFile trace(qlGeneral::CurrentTraceFile());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.contains("The Contacts window is not available in this version yet."));
    EXPECT_TRUE(text.contains("The players panel is not available in this version yet."));
    ql::globalUtility().setTraceLevel(0);
}
