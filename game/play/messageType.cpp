#include "play/messageType.h"

#include "core/coreType.h"

namespace {
constexpr float defaultAlphaDrain = 0.0002f;
}

std::shared_ptr<messageType> messageType::Create(const std::string& text, int x, int row)
{
    auto m = std::make_shared<messageType>();
    m->bLive = 1;
    m->text = text;
    m->x = x;
    m->row = row;
    m->y = rowTop(row);
    m->alpha = 1.0f;
    m->alphaDrain = defaultAlphaDrain;
    return m;
}

std::shared_ptr<messageType> messageType::createImg(const std::string& path, int x, int y)
{
    auto m = std::make_shared<messageType>();
    m->bLive = 1;
    // Loaded anew each time; a missing picture leaves a message that draws nothing.
    m->image = TImage::Load(path, -1);
    m->x = x - (m->image ? m->image->width / 2 : 0);
    m->y = y;
    m->alpha = 1.0f;
    m->alphaDrain = defaultAlphaDrain;
    m->row = pictureRow;
    return m;
}

int messageType::move(int frameTime)
{
    alpha -= alphaDrain * static_cast<float>(frameTime);
    if (alpha < 0.0f) bLive = 0;
    return 0;
}

int messageType::draw(int xOff, int yOff)
{
    if (bLive == 0) return 0;
    // No colour of its own: the one current at this point of the frame.
    SetDrawAlpha(alpha);
    if (image) drawable::draw(xOff, yOff);
    if (!text.empty()) DrawString(text, static_cast<float>(x + xOff), static_cast<float>(y + yOff));
    return 0;
}
