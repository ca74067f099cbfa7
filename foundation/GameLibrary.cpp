// The game folders build one static library; this keeps it non-empty while they fill in.
namespace town {
int GameLibraryAnchor() {
    return 0;
}
}  // namespace town
