#include "scan/shared_scan.h"

SharedScan& SharedScan::instance() {
    static SharedScan* shared = new SharedScan();
    return *shared;
}

QCoro::Task<std::optional<SharedItem>> SharedScan::take() {
    std::optional<SharedItem> item = std::exchange(m_pending, std::nullopt);
    co_return item;
}
