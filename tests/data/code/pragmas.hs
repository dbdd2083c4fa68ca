-- code 5 comment 3 blank 0
{-# LANGUAGE CPP #-}
{-# OPTIONS_GHC
      -Wall #-}
{- a comment, {- nested -} -}
module Main where
-- a comment
main = putStrLn "{- no comment -}"
