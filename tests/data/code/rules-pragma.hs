-- code 4 comment 2 blank 0
{-# RULES
-- a comment inside the pragma, as GHC's lexer reads it
"map/map" forall f g xs. map f (map g xs) = map (f . g) xs
  #-}
main = pure ()
