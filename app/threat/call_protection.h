#pragma once
// Call protection has nothing to offer on the desktop; screens obtain the instance and add nothing.

class CallProtection {
public:
    static CallProtection& instance();

private:
    CallProtection() = default;
};
