#include "BackgroundWork.h"

BackgroundWork::BackgroundWork(QObject *owner)
    : m_owner(owner)
{
    // One thread: jobs of one owner run in order and never side by side.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("brisa-background"));
}

BackgroundWork::~BackgroundWork()
{
    waitForDone();
}

void BackgroundWork::waitForDone()
{
    m_pool.waitForDone();
}
