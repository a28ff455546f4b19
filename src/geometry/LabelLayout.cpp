/*
 * Three independent calculations that share no state, each working only from its arguments.
 */
#include "geometry/LabelLayout.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

CSize LabelSideShift(const CPoint& from, const CPoint& to, int distance) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double vx = distance >= 0 ? dy : -dy;
    const double vy = distance >= 0 ? -dx : dx;
    const double length = std::sqrt(vx * vx + vy * vy);
    // Coinciding points give length 0, so this return also keeps the divisions below from dividing
    // by zero.
    if (!(length >= 1.0)) return {};
    const double amount = std::fabs(static_cast<double>(distance));
    return {RoundClamp(amount * vx / length), RoundClamp(amount * vy / length)};
}

int LabelAngleRadius(int distance, int shorterArm, int scale) {
    if (!(shorterArm < distance)) return distance;
    const long long twenty = 20LL * scale;
    // With distance 500 and arm 300, scale 10 gives 200, while scale 20 gives 400, too long, so
    // 151.
    return twenty < shorterArm ? static_cast<int>(std::clamp<long long>(twenty, INT_MIN, INT_MAX)) : shorterArm / 2 + 1;
}

double LabelMiddleAngle(double a1, double a2, int direction) {
    double m = (a1 + a2) / 2;
    // Flag set, 6.0 and 1.0 average 3.5, on the wrong side; the half turn gives 6.64, wrapped to
    // 0.36.
    if ((direction && a1 > a2) || (!direction && a1 < a2)) m += 3.14159265359;
    while (m > 6.28318530718) m -= 6.28318530718;
    return m;
}
