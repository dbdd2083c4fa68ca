/*
 * Frees a folder's subtree in a loop: FreeChunks moves subfolders onto one list, and the
 * destructor takes nodes off its front until none is left.
 */
#include "walk/parallel/WalkTree.h"

CFolderNode::~CFolderNode() {
  CFolderNode* pToFree = nullptr;
  FreeChunks(pToFree);
  while (pToFree != nullptr) {
    std::unique_ptr<CFolderNode> pNode(pToFree);
    // Stepped on first, so that FreeChunks puts this node's subfolders in front of the rest.
    pToFree = pNode->m_pNextToFree;
    pNode->FreeChunks(pToFree);  // so that its own destructor finds nothing below it
  }
}

void CFolderNode::FreeChunks(CFolderNode*& pToFree) {
  auto freeChunk = [&pToFree](std::unique_ptr<CChunk> pChunk) {
    for (CChunkStep& step : pChunk->m_steps) {
      if (!step.m_pFolder) continue;
      CFolderNode* pFolder = step.m_pFolder.release();
      pFolder->m_pNextToFree = pToFree;
      pToFree = pFolder;
    }
  };
  for (CChunk* pNewest = m_published.TakeAll(); pNewest != nullptr;) {
    std::unique_ptr<CChunk> pChunk(pNewest);
    pNewest = pNewest->m_pNextPublished;
    freeChunk(std::move(pChunk));
  }
  while (m_pFirstChunk) {
    std::unique_ptr<CChunk> pChunk = std::move(m_pFirstChunk);
    // Unlinked first, or freeing this chunk would free those behind it by recursion, their
    // subfolders not yet listed.
    m_pFirstChunk = std::move(pChunk->m_pNext);
    freeChunk(std::move(pChunk));
  }
}
