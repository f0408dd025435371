// Placeholder until the messages land.
#include "messageType.h"

#include "coreType.h"

std::shared_ptr<messageType> messageType::Create(const std::string& text, int x, int row)
{
    auto m = std::make_shared<messageType>();
    m->bLive = 1;
    m->text = text;
    m->x = x;
    m->row = row;
    // Rows are 16 apart starting at 242, so row 0 sits at y 242 and row 7 at y 354.
    m->y = 16 * row + 242;
    m->alpha = 1.0f;
    m->alphaDrain = 0.0002f;
    return m;
}
std::shared_ptr<messageType> messageType::createImg(const std::string&, int x, int y)
{
    // Built as a text message with an empty text in row -99, then given the caller's y; the path
    // is not read.
    auto m = Create("", x, -99);
    m->y = y;
    return m;
}
int messageType::move(int) { return 0; }
int messageType::draw(int, int) { return 0; }

std::shared_ptr<messageType> coreType::createMessage(const std::string& text, int row, float)
{
    // Starts 4 to the left of 150 for each character, so a 10-character text starts at x 110; with
    // no message list the message is returned without being added.
    auto m = messageType::Create(text, 150 - 4 * static_cast<int>(text.size()), row);
    if (messageList) messageList->AddLast(m);
    return m;
}
std::shared_ptr<messageType> coreType::createMessageImg(const std::string& path, int row)
{
    auto m = messageType::createImg(path, 150, 16 * row + 250);
    if (messageList) messageList->AddLast(m);
    return m;
}
int coreType::createDeathMessage(const std::string& text)
{
    // Row 7 places it at y 354, and createMessage does not use the 0.02.
    createMessage(text, 7, 0.02f);
    return 0;
}
