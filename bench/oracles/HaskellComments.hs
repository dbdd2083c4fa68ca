-- Comment spans of Haskell files by GHC's own lexer (the ghc package's GHC.Parser.Lexer, with the
-- raw token stream kept, so that comments are tokens), after the file's LANGUAGE and OPTIONS
-- pragmas have set its extensions, as ghc reads it. A file the lexer fails on (one that needs CPP,
-- say) is rejected. Run as `HaskellComments LIBDIR` (ghc --print-libdir). Reads paths on standard
-- input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma
-- separated) or "ERR TAB path TAB reason".
module Main (main) where

import Control.Monad (forM_)
import Control.Monad.IO.Class (liftIO)
import Data.List (intercalate, isPrefixOf)
import GHC (getSessionDynFlags, runGhc)
import GHC.Data.FastString (mkFastString)
import GHC.Data.StringBuffer (hGetStringBuffer)
import GHC.Driver.Session (DynFlags, GeneralFlag (Opt_KeepRawTokenStream), gopt_set, parseDynamicFilePragma)
import GHC.Parser.Header (getOptions)
import GHC.Parser.Lexer (ParseResult (..), Token (..), lexTokenStream)
import GHC.Types.SrcLoc (BufPos (..), BufSpan (..), SrcSpan (..), getLoc, mkRealSrcLoc, unLoc)
import System.Environment (getArgs)
import System.IO (hFlush, stdout)

isComment :: Token -> Bool
isComment token = case token of
  ITlineComment _ -> True
  -- The file's LANGUAGE and OPTIONS pragmas, read first by getOptions, come again as block
  -- comments; they are the compiler's directives, code as an INLINE pragma's token is.
  ITblockComment text -> not ("{-#" `isPrefixOf` text)
  ITdocCommentNext _ -> True
  ITdocCommentPrev _ -> True
  ITdocCommentNamed _ -> True
  ITdocSection _ _ -> True
  ITdocOptions _ -> True
  _ -> False

spans :: DynFlags -> FilePath -> IO (Either String [(Int, Int)])
spans dflags0 path = do
  buffer <- hGetStringBuffer path
  (dflags1, _, _) <- parseDynamicFilePragma dflags0 (getOptions dflags0 buffer path)
  let dflags = gopt_set dflags1 Opt_KeepRawTokenStream
  return $ case lexTokenStream buffer (mkRealSrcLoc (mkFastString path) 1 1) dflags of
    POk _ tokens -> Right [bytes (getLoc token) | token <- tokens, isComment (unLoc token)]
    PFailed _ -> Left "the lexer fails"
  where
    bytes (RealSrcSpan _ (Just span)) = (bufPos (bufSpanStart span), bufPos (bufSpanEnd span))
    bytes _ = (-1, -1)

main :: IO ()
main = do
  [libdir] <- getArgs
  paths <- lines <$> getContents
  runGhc (Just libdir) $ do
    dflags <- getSessionDynFlags
    liftIO $ forM_ paths $ \path -> do
      found <- spans dflags path
      putStrLn $ case found of
        Right list -> "OK\t" ++ path ++ "\t" ++ intercalate "," [show s ++ "-" ++ show e | (s, e) <- list]
        Left reason -> "ERR\t" ++ path ++ "\t" ++ reason
      hFlush stdout
