/*
 * Draws live objects at their position plus an offset, as their image or, lacking one, a filled
 * rectangle, and tests their box against the window and against another box.
 */
#include "base/drawable.h"

#include "base/windowType.h"

int drawable::draw(int xOff, int yOff)
{
    if (bLive == 0) return 0;
    const float px = static_cast<float>(x + xOff);
    const float py = static_cast<float>(y + yOff);
    if (image) {
        DrawImageAt(image, px, py, 0);
    } else {
        FillRect(px, py, static_cast<float>(width), static_cast<float>(height));
    }
    return 0;
}

int drawable::isOnScreen() const
{
    // A box touching an edge still counts as on screen; only one wholly past a side is off.
    if (x + width < 0.0 || x > windowType::WIDTH || y + height < 0.0 || y > windowType::HEIGHT) return 0;
    return 1;
}

int drawable::isFullyOnScreen() const
{
    return x >= 0.0 && x + width <= windowType::WIDTH && y >= 0.0 && y + height <= windowType::HEIGHT;
}

int drawable::testCollision(const drawable& other) const
{
    // Strict comparisons: boxes that only share an edge do not collide.
    return other.x + other.width > x && other.x < x + width && other.y + other.height > y && other.y < y + height;
}

int creatureType::move(int)
{
    return 0;
}
